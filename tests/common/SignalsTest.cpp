/*
 * Checks what a failed search sounds or shows: a sound file, beeps or a message box. The output is
 * replaced by a recorder that counts beeps and keeps the paths of the sounds asked for, and one
 * recorder serves the whole test. The beep count is therefore set back to zero after the steps
 * that beep.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/Signals.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {
class RecordingSignals : public SignalOutput {
 public:
  void beep() override { ++beeps; }
  bool playSoundSync(const QString& path) override {
    played << path;
    return playable;
  }
  int beeps = 0;
  QStringList played;
  bool playable = true;
};

struct ScopedSignals {
  ScopedSignals() { setSignalOutput(&rec); }
  // This body runs before rec is destroyed, so the output is reset while the recorder still
  // exists.
  ~ScopedSignals() { setSignalOutput(nullptr); }
  RecordingSignals rec;
};
}  // namespace

TEST(Signals, SignalsOfAFailedSearch) {
  ScopedGlobals g;
  ScopedRecordingPresenter box;
  ScopedSignals sig;
  QTemporaryDir dir;
  globals().DirBase = dir.path();

  BeepError();
  EXPECT_EQ(sig.rec.beeps, 14);

  sig.rec.beeps = 0;
  SignalFindError();  // no sound file: the beeps
  EXPECT_EQ(sig.rec.beeps, 14);
  EXPECT_TRUE(sig.rec.played.isEmpty());

  sig.rec.beeps = 0;
  test::writeFile(dir.filePath(QStringLiteral("ERR.WAV")), QByteArray("RIFF"));
  SignalFindError();  // found whatever its letter case
  ASSERT_EQ(sig.rec.played.size(), 1);
  EXPECT_EQ(QFileInfo(sig.rec.played[0]).fileName(), QStringLiteral("ERR.WAV"));
  EXPECT_EQ(sig.rec.beeps, 0);

  sig.rec.playable = false;  // no player on this workstation: the beeps
  // The count is still 0 from the step before, so the 14 beeps below come from this call.
  SignalFindError();
  EXPECT_EQ(sig.rec.beeps, 14);

  sig.rec.beeps = 0;
  globals().FlagMesError = true;
  SignalFindError();
  ASSERT_EQ(box.rec.journal.size(), 1);
  EXPECT_EQ(box.rec.journal[0].caption, QStringLiteral("Ошибка !"));
  EXPECT_EQ(box.rec.journal[0].text, QStringLiteral("Ошибка при поиске !"));
  EXPECT_EQ(sig.rec.beeps, 0);
}
