// Start-up: the application object, the main window built from its stored layout, and
// the message loop until the window is closed.
#include "Forms.h"
#include "Unit1.h"

int main(int, char* argv[]) {
  TApplication application(argv[0]);
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
