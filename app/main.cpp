// Program entry: the toolkit's application macro creates the one BrixoApp.
#include "app/BrixoApp.h"

wxIMPLEMENT_APP(BrixoApp);
