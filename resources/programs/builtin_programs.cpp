// Provisional images until the assembled programs are generated: each is an endless jump to itself.
#include "resources/programs/builtin_programs.h"
const unsigned char bios_ch8[] = {0x12, 0x00};
const unsigned int bios_ch8_len = sizeof bios_ch8;
const unsigned char keypad_ch8[] = {0x12, 0x00};
const unsigned int keypad_ch8_len = sizeof keypad_ch8;
