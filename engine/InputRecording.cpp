/*
 * Turns an input recording into its text form and back, and moves that text to and from a file.
 * hold builds the list of key changes and keysAt looks a frame up in it; both rely on the list
 * being in increasing frame order, which parseInputRecording enforces for the text it reads. The
 * file functions wrap the text ones: writing formats first and then replaces the file by a rename,
 * reading loads the whole file and then parses it. Failures come back as false with a message, and
 * the caller's recording is replaced only once the whole text has parsed.
 */
#include "engine/InputRecording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace brixo {

namespace {

const char* const Header = "Brixo input recording ";

// Upper-case digits are refused, so a SHA-1 has a single spelling and can be compared as plain
// text.
bool isHex(const std::string& text, size_t digits)
{
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A decimal number of at most `max`, digits only.
bool number(const std::string& text, uint64_t max, uint64_t& out)
{
    if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    uint64_t value = 0;
    for (char c : text) {
        // Stops before the multiplication can wrap, since twenty digits can exceed 64 bits. The
        // test leaves room for a last digit of 9, so the six largest 64-bit values are refused
        // too; the callers here ask for at most UINT64_MAX / 2.
        if (value > (UINT64_MAX - 9) / 10)
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > max)
        return false;
    out = value;
    return true;
}

// Splits at any run of whitespace, so extra blanks and a trailing carriage return vanish, and a
// blank line gives an empty list.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

} // namespace

const std::vector<std::string>& InputRecording::machineTypes()
{
    // The order matters as well as the spelling: engine/RecordingRun.cpp uses a name's position
    // here as the value of its Chip8Types. The names are also what recording files contain, so
    // renaming one makes older files unreadable.
    static const std::vector<std::string> types = {"chip8", "hires", "chip8-64x48", "schip", "megachip", "xochip"};
    return types;
}

// Finds the first change after the frame and steps back one. With changes at 95 (0020) and 112
// (0000), frame 100 finds 112 and returns 0020, frame 112 returns 0000, and frame 94 has nothing
// before it and returns 0.
uint16_t InputRecording::keysAt(uint64_t frame) const
{
    const auto after = std::upper_bound(changes.begin(), changes.end(), frame,
                                        [](uint64_t f, const KeyChange& c) { return f < c.frame; });
    return after == changes.begin() ? 0 : std::prev(after)->keys;
}

// After the pop, the keys are compared with those held before this frame, so a key pressed and
// released within one frame leaves no entry. With nothing held, hold(95, 0x0020) followed by
// hold(95, 0) ends with an empty list.
void InputRecording::hold(uint64_t frame, uint16_t keys)
{
    if (!changes.empty() && changes.back().frame == frame) {
        changes.pop_back(); // a second change within the frame: the last one counts
    }
    if (keysAt(frame) != keys)
        changes.push_back({frame, keys});
}

std::string formatInputRecording(const InputRecording& r)
{
    std::string out = Header + std::to_string(InputRecording::Version) + "\n";
    out += "rom " + r.romSha1 + "\n";
    out += "type " + r.machineType + "\n";
    out += "compatibility " + r.compatibility + "\n";
    out += "steps-per-frame " + std::to_string(r.stepsPerFrame) + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    if (!r.stateSha1.empty())
        out += "state " + r.stateSha1 + " " + r.stateName + "\n";
    // The longest line is 20 digits, a space, 4 hex digits, a newline and the terminator, 27 bytes
    // in all.
    char line[40];
    for (const auto& change : r.changes) {
        // The padding to four digits is required: the parser refuses a shorter key field.
        std::snprintf(line, sizeof line, "%llu %04x\n", static_cast<unsigned long long>(change.frame), change.keys);
        out += line;
    }
    out += "end " + std::to_string(r.frames) + "\n";
    return out;
}

bool parseInputRecording(const std::string& text, InputRecording& recording, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    size_t lineNumber = 0;
    // Sets the message and returns false, so that a check can fail in one statement. It captures
    // lineNumber by reference and so reports the line reached at the time of the call.
    const auto bad = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };

    ++lineNumber;
    if (!std::getline(in, line) || line.compare(0, std::strlen(Header), Header) != 0)
        return bad("not an input recording");
    uint64_t version = 0;
    if (!number(line.substr(std::strlen(Header)), UINT32_MAX, version) || version == 0)
        return bad("no version");
    if (version > static_cast<uint64_t>(InputRecording::Version))
        return bad("made by a newer version of Brixo (version " + std::to_string(version) + ")");

    // Everything is collected here and moved to the caller's recording at the very end, which
    // keeps that one intact on failure.
    InputRecording read;
    bool haveRom = false, haveType = false, haveCompatibility = false, haveSpeed = false, haveSeed = false;
    bool ended = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (ended)
            return bad("text after the end");
        const std::vector<std::string> w = words(line);
        if (w.empty())
            return bad("an empty line");
        const std::string& key = w[0];
        uint64_t value = 0;
        // The settings may come in any order, but once each and before the first key line. A
        // repeated or late one fails its branch's condition, is no number either, and so ends up
        // as "unexpected".
        if (key == "rom" && w.size() == 2 && !haveRom && read.changes.empty()) {
            if (!isHex(w[1], 40))
                return bad("the ROM's SHA-1 is not 40 lower-case hex digits");
            read.romSha1 = w[1];
            haveRom = true;
        } else if (key == "type" && w.size() == 2 && !haveType && read.changes.empty()) {
            const auto& types = InputRecording::machineTypes();
            if (std::find(types.begin(), types.end(), w[1]) == types.end())
                return bad("unknown machine type '" + w[1] + "'");
            read.machineType = w[1];
            haveType = true;
        } else if (key == "compatibility" && w.size() == 2 && !haveCompatibility && read.changes.empty()) {
            read.compatibility = w[1];
            haveCompatibility = true;
        } else if (key == "steps-per-frame" && w.size() == 2 && !haveSpeed && read.changes.empty()) {
            if (!number(w[1], 1u << 20, value) || value == 0)
                return bad("steps per frame is not a number from 1 to 1048576");
            read.stepsPerFrame = static_cast<unsigned>(value);
            haveSpeed = true;
        } else if (key == "seed" && w.size() == 2 && !haveSeed && read.changes.empty()) {
            if (!number(w[1], UINT32_MAX, value))
                return bad("the seed is not a number");
            read.seed = static_cast<uint32_t>(value);
            haveSeed = true;
        } else if (key == "state" && w.size() == 3 && read.stateSha1.empty() && read.changes.empty()) {
            if (!isHex(w[1], 40))
                return bad("the state's SHA-1 is not 40 lower-case hex digits");
            read.stateSha1 = w[1];
            read.stateName = w[2];
        } else if (key == "end" && w.size() == 2) {
            if (!number(w[1], UINT64_MAX / 2, value))
                return bad("the frame count is not a number");
            // The count must exceed the last change's frame, because frames are counted from 0:
            // "end 600" covers frames 0 to 599, so a change at 599 is accepted and one at 600 is
            // not.
            if (!read.changes.empty() && value <= read.changes.back().frame)
                return bad("the recording ends before its last keys");
            read.frames = value;
            ended = true;
        } else if (w.size() == 2 && number(key, UINT64_MAX / 2, value)) {
            // The state line is missing from this test because it is optional.
            if (!haveRom || !haveType || !haveCompatibility || !haveSpeed || !haveSeed)
                return bad("keys before the recording's settings");
            // Equal frames are refused as well as falling ones; keysAt's binary search needs the
            // order.
            if (!read.changes.empty() && value <= read.changes.back().frame)
                return bad("frames out of order");
            if (w[1].size() != 4 || !std::all_of(w[1].begin(), w[1].end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
                return bad("the keys are not 4 hex digits");
            // stoul cannot throw here: the field was just checked to be four hex digits, which
            // also fit 16 bits.
            read.changes.push_back({value, static_cast<uint16_t>(std::stoul(w[1], nullptr, 16))});
        } else {
            return bad("unexpected '" + line.substr(0, 40) + "'");
        }
    }
    if (!ended)
        return bad("the recording is cut short (no end)");
    // Needed besides the check at the key lines, since a recording without any key change never
    // reaches that one.
    if (!haveRom || !haveType || !haveCompatibility || !haveSpeed || !haveSeed)
        return bad("a setting is missing");
    recording = std::move(read);
    return true;
}

bool readInputRecording(const std::string& path, InputRecording& recording, std::string& error)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, and
    // O_NOCTTY keeps a terminal from becoming the controlling one. The fstat below then turns both
    // away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return path below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        // Checked after each block, so a file that grows while it is read is stopped too, at most
        // one buffer past the limit.
        if (text.size() > MaxRecordingFileSize) {
            error = path + ": too large for an input recording";
            return false;
        }
    }
    std::string problem;
    if (!parseInputRecording(text, recording, problem)) {
        error = path + ": " + problem;
        return false;
    }
    return true;
}

bool writeInputRecording(const std::string& path, const InputRecording& recording, std::string& error)
{
    const std::string text = formatInputRecording(recording);
    // Beside the target, so that the rename stays within one file system and replaces the old file
    // in one step.
    const std::string temporary = path + ".partial";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The call stands before "&& ok" so that it runs even after an earlier failure; for fclose
    // below that is what releases the file. fflush has to come before fsync, which only sees data
    // that has left the stdio buffer.
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    const int writeError = errno;
    ok = std::fclose(file) == 0 && ok;
    // The rename is tried only when the whole text was written and synced. On failure the
    // temporary file is removed and the old recording stays as it was.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(ok ? errno : writeError);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace brixo
