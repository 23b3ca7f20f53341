// Program entry: reads the command line, then hands over to the toolkit, which creates the one
// BrixoApp. --help, --version and a bad command line end here, before any window or display.
#include "app/BrixoApp.h"
#include "app/LaunchOptions.h"

#include <wx/strconv.h>

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace brixo;

int main(int argc, char** argv)
{
    // File names on the command line are in the user's encoding.
    std::setlocale(LC_CTYPE, "");
    // A name that is not valid UTF-8 keeps its bytes: each byte that does not decode stands for
    // itself (as a private-use character) and turns back into that byte on the way to the system.
    static wxMBConvUTF8 fileNames(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        wxConvFileName = &fileNames;
    LaunchOptions options;
    int status = 0;
    std::string out, err;
    if (!parseLaunchOptions(argc, argv, options, status, out, err)) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return status;
    }
    // The toolkit takes this application object over and deletes it when it ends.
    wxApp::SetInstance(new BrixoApp(options));
    // The toolkit reads the arguments again in the locale's encoding, and warns in a box about each
    // one that is not: such an argument can only be the ROM's name, which the options hold already.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i)
        if (i == 0 || std::mbstowcs(nullptr, argv[i], 0) != static_cast<size_t>(-1))
            arguments.push_back(argv[i]);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return wxEntry(count, arguments.data());
}
