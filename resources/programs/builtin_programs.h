#pragma once

namespace brixo {

// The two built-in CHIP-8 programs: the logo shown while no ROM is open, and the keypad test.
extern const unsigned char bios_ch8[];
extern const unsigned int bios_ch8_len;
extern const unsigned char keypad_ch8[];
extern const unsigned int keypad_ch8_len;

} // namespace brixo
