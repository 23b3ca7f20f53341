#pragma once
// The container of saved machine states: a body of tagged records, and the file around it.
//
// A record is a tag (u16), a size (u32) and that many bytes; numbers are little-endian. A
// reader finds records by tag, so a later version adds fields as new tags and reads older
// bodies by giving the missing ones their defaults.
//
// A state file is a header followed by the body:
//   "BRIXOSAV"  8 bytes
//   version     u32   StateFileVersion of the writer
//   body size   u32
//   CRC-32      u32   of the body (zlib's)
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Chip8StateTags.h"

namespace brixo {

// Version 2 keeps the pixels of the screen in place of its colours (the display gives them
// theirs); the bodies of version 1 still load.
constexpr uint32_t StateFileVersion = 2;
constexpr size_t StateFileHeaderSize = 20;
// The largest body accepted: two memories' worth of 16 MiB (the memory and the samples of a
// digitised sound) and room for the rest.
constexpr uint32_t MaxStateBodySize = 40u * 1024u * 1024u;

class StateWriter {
public:
    explicit StateWriter(std::vector<uint8_t>& out) : out(out) { out.clear(); }
    void bytes(StateTag tag, const void* data, size_t size);
    void u8(StateTag tag, uint8_t value) { bytes(tag, &value, 1); }
    void u16(StateTag tag, uint16_t value);
    void u32(StateTag tag, uint32_t value);
    void text(StateTag tag, const std::string& value) { bytes(tag, value.data(), value.size()); }

private:
    void little(StateTag tag, uint32_t value, unsigned size); // the low `size` bytes, little-endian
    std::vector<uint8_t>& out;
};

class StateReader {
public:
    // Indexes the records of a body; false (with `error`) when one runs past the end or a tag
    // comes twice.
    bool parse(const uint8_t* data, size_t size, std::string& error);
    bool has(StateTag tag) const { return records.count(static_cast<uint16_t>(tag)) != 0; }
    // A record's bytes; false when it is absent.
    bool bytes(StateTag tag, const uint8_t*& data, size_t& size) const;
    // A record of exactly the value's size; false when absent or of another size.
    bool u8(StateTag tag, uint8_t& value) const;
    bool u16(StateTag tag, uint16_t& value) const;
    bool u32(StateTag tag, uint32_t& value) const;
    bool text(StateTag tag, std::string& value) const;

private:
    template <typename T> bool little(StateTag tag, T& value) const; // a record of sizeof(T) bytes
    struct Span {
        const uint8_t* data;
        size_t size;
    };
    std::map<uint16_t, Span> records;
};

// The file bytes of a body.
std::vector<uint8_t> wrapStateFile(const std::vector<uint8_t>& body);
// Checks a file's header and checksum and hands out its body. False with a message for the
// user when the file is no state file, is cut short, damaged, or from a newer version.
bool unwrapStateFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& body, std::string& error);

// Reads a whole state file, refusing one larger than a state can be before reading it.
bool readStateFile(const std::string& path, std::vector<uint8_t>& file, std::string& error);
// Writes a file in one piece: into a temporary file beside it, then renamed over it, so that a
// failed write leaves the previous file as it was.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace brixo
