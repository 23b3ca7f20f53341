/*
 * Turns machine states into tagged little-endian records and back, puts a checked header around
 * the body, and moves the finished bytes to and from disk. For saving, StateWriter appends records
 * to a vector its caller owns, wrapStateFile puts the header in front and writeFileAtomically
 * stores the result. Loading runs the other way: readStateFile, unwrapStateFile, then
 * StateReader::parse, which must come before its getters. Failures come back as false, with a
 * message where the function takes an error string.
 */
#include "core/StateFormat.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace brixo {

namespace {

// Eight characters without a closing zero, so sizeof Magic is exactly the length written and
// compared.
const char Magic[8] = {'B', 'R', 'I', 'X', 'O', 'S', 'A', 'V'};

void putLe(std::vector<uint8_t>& out, uint64_t value, unsigned size)
{
    for (unsigned n = 0; n < size; ++n)
        out.push_back(static_cast<uint8_t>(value >> (8 * n)));
}

uint64_t getLe(const uint8_t* p, unsigned size)
{
    uint64_t value = 0;
    // Each byte is widened before the shift: as a plain int it could not be moved past bit 31.
    // `size` may be at most 8.
    for (unsigned n = 0; n < size; ++n)
        value |= uint64_t(p[n]) << (8 * n);
    return value;
}

uint32_t crcOf(const uint8_t* data, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // zlib takes its length as a uInt, so a large buffer goes through in pieces of at most 1
        // GiB. The running value is handed on, which gives the same sum as a single pass.
        const uInt chunk = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

} // namespace

// The size field holds 32 bits. A u16 of 0x1234 becomes the two tag bytes, then 02 00 00 00, then
// 34 12.
void StateWriter::bytes(StateTag tag, const void* data, size_t size)
{
    const auto code = static_cast<uint16_t>(tag);
    const uint8_t header[6] = {static_cast<uint8_t>(code),       static_cast<uint8_t>(code >> 8),
                               static_cast<uint8_t>(size),       static_cast<uint8_t>(size >> 8),
                               static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    out.insert(out.end(), header, header + 6);
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

void StateWriter::u16(StateTag tag, uint16_t value) { little(tag, value, 2); }

void StateWriter::u32(StateTag tag, uint32_t value) { little(tag, value, 4); }

void StateWriter::little(StateTag tag, uint32_t value, unsigned size)
{
    uint8_t b[4];
    for (unsigned n = 0; n < size; ++n)
        b[n] = static_cast<uint8_t>(value >> (8 * n));
    bytes(tag, b, size);
}

// The index points into `data` and copies nothing, so that buffer must outlive the use of the
// reader. An empty body is valid and has no records. After a failure the records before the damage
// stay indexed.
bool StateReader::parse(const uint8_t* data, size_t size, std::string& error)
{
    records.clear();
    size_t pos = 0;
    while (pos < size) {
        if (size - pos < 6) {
            error = "the state is damaged (a record is cut short)";
            return false;
        }
        const auto tag = static_cast<uint16_t>(getLe(data + pos, 2));
        const size_t length = static_cast<size_t>(getLe(data + pos + 2, 4));
        pos += 6;
        // Compared with what is left, since pos + length could overflow where size_t has 32 bits.
        // In a 10-byte body a first record claiming 5 bytes is refused, as only 4 follow its
        // header.
        if (length > size - pos) {
            error = "the state is damaged (a record is cut short)";
            return false;
        }
        if (!records.emplace(tag, Span{data + pos, length}).second) {
            error = "the state is damaged (a record comes twice)";
            return false;
        }
        pos += length;
    }
    return true;
}

bool StateReader::bytes(StateTag tag, const uint8_t*& data, size_t& size) const
{
    const auto it = records.find(static_cast<uint16_t>(tag));
    if (it == records.end())
        return false;
    data = it->second.data;
    size = it->second.size;
    return true;
}

bool StateReader::u8(StateTag tag, uint8_t& value) const { return little(tag, value); }

bool StateReader::u16(StateTag tag, uint16_t& value) const { return little(tag, value); }

bool StateReader::u32(StateTag tag, uint32_t& value) const { return little(tag, value); }

template <typename T> bool StateReader::little(StateTag tag, T& value) const
{
    const uint8_t* p;
    size_t size;
    // On failure `value` keeps what it held, so a caller can set a default first. A 2-byte record
    // read through u32 fails here.
    if (!bytes(tag, p, size) || size != sizeof(T))
        return false;
    value = static_cast<T>(getLe(p, sizeof(T)));
    return true;
}

bool StateReader::text(StateTag tag, std::string& value) const
{
    const uint8_t* p;
    size_t size;
    if (!bytes(tag, p, size))
        return false;
    value.assign(reinterpret_cast<const char*>(p), size);
    return true;
}

// The fields lie at offsets 8, 12 and 16, where unwrapStateFile reads them; a 9-byte body gives a
// 29-byte file.
std::vector<uint8_t> wrapStateFile(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> file(Magic, Magic + sizeof Magic);
    file.reserve(StateFileHeaderSize + body.size());
    putLe(file, StateFileVersion, 4);
    putLe(file, body.size(), 4);
    putLe(file, crcOf(body.data(), body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

bool unwrapStateFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& body, std::string& error)
{
    if (file.size() < sizeof Magic || std::memcmp(file.data(), Magic, sizeof Magic) != 0) {
        error = "this is not a Brixo state file";
        return false;
    }
    // Must pass before the fields are read, and keeps the subtractions from StateFileHeaderSize
    // below from wrapping.
    if (file.size() < StateFileHeaderSize) {
        error = "the state file is cut short";
        return false;
    }
    const auto version = static_cast<uint32_t>(getLe(file.data() + 8, 4));
    const auto size = static_cast<uint32_t>(getLe(file.data() + 12, 4));
    const auto crc = static_cast<uint32_t>(getLe(file.data() + 16, 4));
    if (version == 0) {
        error = "the state file is damaged (version 0)";
        return false;
    }
    if (version > StateFileVersion) {
        error = "the state file comes from a newer version of Brixo (format " + std::to_string(version) + ")";
        return false;
    }
    if (size > MaxStateBodySize) {
        error = "the state file is damaged (it claims " + std::to_string(size) + " bytes)";
        return false;
    }
    if (file.size() - StateFileHeaderSize < size) {
        error = "the state file is cut short";
        return false;
    }
    if (file.size() - StateFileHeaderSize > size) {
        error = "the state file is damaged (bytes after its end)";
        return false;
    }
    if (crcOf(file.data() + StateFileHeaderSize, size) != crc) {
        error = "the state file is damaged (its checksum does not match)";
        return false;
    }
    // Reached only after every check, so a refused file leaves the caller's `body` untouched.
    body.assign(file.begin() + StateFileHeaderSize, file.end());
    return true;
}

bool readStateFile(const std::string& path, std::vector<uint8_t>& file, std::string& error)
{
    std::error_code ec;
    // Asked first because some platforms let a stream open a folder and fail only later. `ec`
    // keeps this from throwing; a missing path goes on to the open below, which reports it.
    if (std::filesystem::is_directory(path, ec)) {
        error = "'" + path + "' is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot read '" + path + "'";
        return false;
    }
    // Checked before the resize, so a huge file costs no memory.
    if (size > static_cast<std::streamoff>(StateFileHeaderSize + MaxStateBodySize)) {
        error = "the state file is too large to be one (" + std::to_string(size) + " bytes)";
        return false;
    }
    in.seekg(0, std::ios::beg);
    file.resize(static_cast<size_t>(size));
    if (size > 0)
        in.read(reinterpret_cast<char*>(file.data()), size);
    // An empty file passes, with nothing read and a count of 0; unwrapStateFile then refuses it
    // for lacking the magic.
    if (!in || in.gcount() != size) {
        error = "cannot read '" + path + "'";
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot write '" + temporary + "': " + std::strerror(errno);
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved at once, because the flush and the close may overwrite errno.
    const int writeErrno = errno;
    // Buffered bytes may fail only at the flush or the close, on a full disk for instance, so both
    // results count. The close runs whatever happened before it.
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        error = "cannot write '" + temporary + "': " + std::strerror(written ? errno : writeErrno);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace '" + path + "': " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace brixo
