// brixo-asm: assembles an Octo source into a CHIP-8 program, and optionally writes its symbols.
#include "asm/Assembler.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace brixo {

namespace {

// Also returned when an output file cannot be written, not just for errors in the source.
constexpr int EXIT_ASM_FAILED = 1;
constexpr int EXIT_BAD_USAGE = 2;

const char* const USAGE = "usage: brixo-asm SOURCE [-o OUT.ch8] [--symbols FILE]";

const char* const HELP =
    "usage: brixo-asm SOURCE [-o OUT.ch8] [--symbols FILE]\n"
    "Assembles an Octo source (.8o) into a CHIP-8 program.\n"
    "  -o, --output OUT.ch8  where the program goes (default: SOURCE with .ch8 in place of its extension)\n"
    "  --symbols FILE        also write the labels, source lines, breakpoints, monitors and assertions\n"
    "  -h, --help            show this text\n"
    "Exit status: 0 assembled, 1 the source has an error (shown as FILE:LINE:COLUMN: message), 2 bad command line.\n";

std::string defaultOutput(const std::string& source)
{
    // A dot starts an extension only after the last slash: "src/game.8o" becomes "src/game.ch8",
    // while "v1.2/game" has its dot in the directory and becomes "v1.2/game.ch8".
    const size_t slash = source.find_last_of('/');
    const size_t dot = source.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return source + ".ch8";
    return source.substr(0, dot) + ".ch8";
}

bool writeFile(const std::string& path, const void* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool wrote = std::fwrite(data, 1, size, file) == size;
    // Buffered bytes may reach the disk only at fclose, so its result counts too. It stands first
    // in the condition so that the file is closed even after a short write.
    return std::fclose(file) == 0 && wrote;
}

} // namespace

} // namespace brixo

using namespace brixo;

int main(int argc, char** argv)
{
    std::string source, output, symbolsPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Arguments are handled from left to right, so help wins only over what follows it; a bad
        // option before it has already ended the program with status 2.
        if (arg == "-h" || arg == "--help") {
            std::fputs(HELP, stdout);
            return 0;
        }
        if (arg == "-o" || arg == "--output" || arg == "--symbols") {
            // The next argument is taken as the name whatever it looks like, even with a leading
            // dash, and a repeated option replaces the earlier name.
            if (i + 1 >= argc) {
                std::fprintf(stderr, "brixo-asm: %s needs a file name; %s\n", arg.c_str(), USAGE);
                return EXIT_BAD_USAGE;
            }
            (arg == "--symbols" ? symbolsPath : output) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::fprintf(stderr, "brixo-asm: unknown option '%s'; %s\n", arg.c_str(), USAGE);
            return EXIT_BAD_USAGE;
        } else if (source.empty()) {
            source = arg;
        } else {
            std::fprintf(stderr, "brixo-asm: more than one source given; %s\n", USAGE);
            return EXIT_BAD_USAGE;
        }
    }
    // An empty argument leaves `source` empty as well, so it also ends here.
    if (source.empty()) {
        std::fprintf(stderr, "brixo-asm: no source given; %s\n", USAGE);
        return EXIT_BAD_USAGE;
    }
    if (output.empty())
        output = defaultOutput(source);

    // Nothing is written until assembly has succeeded, so a source error leaves an existing output
    // file as it was.
    const AsmResult result = assembleOctoFile(source);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.text().c_str());
        return EXIT_ASM_FAILED;
    }
    // The program goes out before the symbols, so it stays on disk when writing the symbols fails.
    if (!writeFile(output, result.bytes.data(), result.bytes.size())) {
        std::fprintf(stderr, "brixo-asm: cannot write '%s': %s\n", output.c_str(), std::strerror(errno));
        return EXIT_ASM_FAILED;
    }
    if (!symbolsPath.empty()) {
        const std::string text = formatSymbols(result.symbols);
        if (!writeFile(symbolsPath, text.data(), text.size())) {
            std::fprintf(stderr, "brixo-asm: cannot write '%s': %s\n", symbolsPath.c_str(), std::strerror(errno));
            return EXIT_ASM_FAILED;
        }
    }
    return 0;
}
