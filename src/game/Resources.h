/*
 * Declares the font, image and sound data as byte arrays, each paired with its length. The arrays
 * are declared without a size, so sizeof cannot measure them and callers need the matching length
 * constant.
 */
#pragma once

#include <cstddef>

// The embedded assets, generated at build time from the files in assets/.
extern const unsigned char font_ttf[];
extern const std::size_t font_ttf_len;
extern const unsigned char bomb_image[];
extern const std::size_t bomb_image_len;
extern const unsigned char flag_image[];
extern const std::size_t flag_image_len;
extern const unsigned char cross_image[];
extern const std::size_t cross_image_len;
extern const unsigned char sound_click[];
extern const std::size_t sound_click_len;
extern const unsigned char sound_bomb[];
extern const std::size_t sound_bomb_len;
extern const unsigned char sound_flag[];
extern const std::size_t sound_flag_len;
extern const unsigned char sound_theme[];
extern const std::size_t sound_theme_len;
