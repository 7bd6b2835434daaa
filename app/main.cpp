// Start-up: the application object, the main window built from its stored layout, and
// the message loop until the window is closed. The command line is read as a desktop
// program's: --help and --version answer and end the program; a file named on it (as the
// desktop entry passes a matrix file opened with the program) is opened once the window
// shows, as a file chosen in the open dialog would be.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>

#include "Forms.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  TApplication application(argv[0]);
  QCoreApplication::setApplicationVersion(QStringLiteral(HUNGARIAN_VERSION));

  // The parser's own texts ("Usage:", the option descriptions) come translated with Qt's.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Задача о назначениях венгерским методом: на минимум или на максимум.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("файл", "Файл матрицы, который открыть при запуске.", "[файл]");
  parser.process(arguments);  // --help, --version and unknown options end the program here

  Application->Initialize();
  Application->CreateForm(Form1);
  const QStringList files = parser.positionalArguments();
  if (!files.isEmpty()) {
    const QString path = files.front();
    QMetaObject::invokeMethod(
        Form1, [path] { DispatchEvent([&] { Form1->OpenMatrix(path); }); }, Qt::QueuedConnection);
  }
  Application->Run();
  return 0;
}
