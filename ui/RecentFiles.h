// The files last opened or saved, newest first, kept between runs with QSettings, and
// the submenu that offers them.
#pragma once

#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TRecentFiles : public QObject {
  Q_OBJECT
 public:
  static constexpr int Limit = 8;

  // Fills `menu` with the files (greyed while there are none); choosing one calls `open`.
  TRecentFiles(QMenu& menu, std::function<void(const QString& path)> open);

  QStringList Files() const;
  // Puts `path` first, once, and keeps at most Limit files.
  void Add(const QString& path);
  void Remove(const QString& path);

 private:
  void Store(const QStringList& files);
  void Rebuild();

  QMenu& menu_;
  std::function<void(const QString&)> open_;
};
