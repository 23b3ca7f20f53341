#pragma once
// The speed table: a ratio times BASE_FREQ is a step rate in Hz.

constexpr float BASE_FREQ = 44.0f;
constexpr int FREQ_MENU_COUNT = 10;
constexpr float FREQ_MENU_INDEX[FREQ_MENU_COUNT] = {1, 2, 10, 40, 80, 160, 320, 640, 1280, 10240};
