#pragma once
// Hands a finished file to the desktop's default program for it. Tests
// install a journal instead, and a run without a desktop (offscreen,
// unattended) starts nothing.
#include <QString>
#include <QStringList>

namespace lmw::office {

class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual void open(const QString& path) = 0;
};

// Starts "xdg-open <file>" detached; nothing when there is no desktop.
class DesktopLauncher : public Launcher {
 public:
  void open(const QString& path) override;
};

class JournalLauncher : public Launcher {
 public:
  void open(const QString& path) override { opened << path; }
  QStringList opened;
};

Launcher& launcher();
void setLauncher(Launcher* l);  // not owned; nullptr restores the desktop one

void handOver(const QString& path);

// Installs a journal for the lifetime of the object (tests).
class ScopedJournalLauncher {
 public:
  ScopedJournalLauncher();
  ~ScopedJournalLauncher();
  JournalLauncher journal;

 private:
  Launcher* prev_;
};

}  // namespace lmw::office
