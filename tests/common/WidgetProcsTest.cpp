/*
 * Builds a small widget tree and checks that UncheckAllBoxes clears the check boxes at each depth,
 * the partly checked one included, and leaves the other widgets alone.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>

#include "common/ui/WidgetProcs.h"

using namespace lmw;

TEST(SmallProcs, UncheckAllBoxes) {
  QWidget w;
  auto* top = new QCheckBox(QStringLiteral("a"), &w);
  auto* group = new QGroupBox(&w);
  group->setCheckable(true);
  group->setChecked(true);
  auto* inner = new QCheckBox(QStringLiteral("b"), group);
  auto* tri = new QCheckBox(QStringLiteral("c"), group);
  tri->setTristate(true);
  auto* edit = new QLineEdit(QStringLiteral("x"), group);
  top->setChecked(true);
  inner->setChecked(true);
  tri->setCheckState(Qt::PartiallyChecked);
  UncheckAllBoxes(&w);
  EXPECT_FALSE(top->isChecked());
  EXPECT_FALSE(inner->isChecked());
  EXPECT_EQ(tri->checkState(), Qt::Unchecked);
  EXPECT_TRUE(group->isChecked());  // not a check box
  EXPECT_EQ(edit->text(), QStringLiteral("x"));
  // The widget passed in counts too: a check box without children is cleared itself.
  inner->setChecked(true);
  UncheckAllBoxes(inner);
  EXPECT_FALSE(inner->isChecked());
  // A null widget must be tolerated.
  UncheckAllBoxes(nullptr);
}
