#pragma once

namespace brixo {

// A file built into the program (see brixo_embed_folder in cmake/Embed.cmake).
struct EmbeddedFile {
    const char* name; // the file's name, without its folder
    const unsigned char* data;
    unsigned int size;
};

} // namespace brixo
