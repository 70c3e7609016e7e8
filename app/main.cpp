// plumgrove: the phone client in a window, or headless under a script.
#include "app/AppEntry.h"

#include "platform/kit/WebImage.h"
#include "platform/render/Program.h"

int main(int argc, char** argv) { return render::runProgram(argc, argv, &plumgroveLaunch, &kit::abandonPictureWork); }
