// Start-up: the application object, the main window built from its stored layout, and
// the message loop until the window is closed. A file named on the command line (as the
// desktop entry passes a matrix file opened with the program) is opened once the window
// shows, as the open dialog would open it.
#include <QFile>
#include <QMetaObject>

#include "Forms.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  TApplication application(argv[0]);
  Application->Initialize();
  Application->CreateForm(Form1);
  if (argc > 1) {
    const QString path = QFile::decodeName(argv[1]);
    QMetaObject::invokeMethod(
        Form1, [path] { DispatchEvent([&] { Form1->OpenMatrix(path); }); }, Qt::QueuedConnection);
  }
  Application->Run();
  return 0;
}
