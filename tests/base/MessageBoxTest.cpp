#include <gtest/gtest.h>

#include "base/messages/MessageBox.h"

using namespace lmw;

TEST(MessageBox, RecorderAnswersQueueThenDefault) {
  ScopedRecordingPresenter p;
  p.rec.queueAnswer(MsgResult::Yes);
  MsgRequest q{QStringLiteral("Вопрос"), QStringLiteral("Удалить ?"), MsgIcon::Warning, MsgButtons::YesNo,
               MsgResult::No};
  EXPECT_EQ(ShowMessage(q), MsgResult::Yes);
  EXPECT_EQ(ShowMessage(q), MsgResult::No);
  ASSERT_EQ(p.rec.journal.size(), 2);
  EXPECT_EQ(p.rec.journal[0].text, QStringLiteral("Удалить ?"));
}
