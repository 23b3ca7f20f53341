// Program entry: reads the command line, then hands over to the toolkit, which creates the one
// BrixoApp. --help, --version and a bad command line end here, before any window or display.
#include "app/BrixoApp.h"
#include "app/LaunchOptions.h"

#include <clocale>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    // File names on the command line are in the user's encoding.
    std::setlocale(LC_CTYPE, "");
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
    return wxEntry(argc, argv);
}
