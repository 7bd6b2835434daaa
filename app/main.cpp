// Start-up: the command line first, then the application object, the main window built
// from its stored layout, and the message loop until the window is closed.
//
// The command line is read as a desktop program's, before anything needs a display:
// --help (-h) and --version (-v) answer on standard output and end the program with
// status 0, an unknown option is refused with status 1, with or without a display. A file
// named on it (as the desktop entry passes a matrix file opened with the program) is
// opened once the window shows, as a file chosen in the open dialog would be; one that
// cannot be read gets the error box with the reason.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QStringList>
#include <QTranslator>

#include "Forms.h"
#include "Unit1.h"

namespace {

// The file named on the command line, or the empty text. --help, --version and a faulty
// command line end the program here, through a core application that needs no display.
QString ReadCommandLine(int argc, char* argv[]) {
  int coreArgc = argc;
  QCoreApplication core(coreArgc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral(HUNGARIAN_VERSION));
  // The parser's own texts ("Usage:", the option descriptions) come translated with Qt's.
  QTranslator translator;
  if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translator);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Задача о назначениях венгерским методом: на минимум или на максимум.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("файл", "Файл матрицы, который открыть при запуске.", "[файл]");
  parser.process(core);  // --help, --version and unknown options end the program here
  const QStringList files = parser.positionalArguments();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString path = ReadCommandLine(argc, argv);
  TApplication application(argv[0]);
  QCoreApplication::setApplicationVersion(QStringLiteral(HUNGARIAN_VERSION));
  Application->Initialize();
  Application->CreateForm(Form1);
  if (!path.isEmpty()) {
    QMetaObject::invokeMethod(
        Form1, [path] { DispatchEvent([&] { Form1->OpenMatrix(path); }); }, Qt::QueuedConnection);
  }
  Application->Run();
  return 0;
}
