/*
 * Checks when buttons share an icon and when a fresh one is made, comparing icons by
 * QIcon::cacheKey under the same style, another style and another icon theme. The application
 * style and the theme name are process-wide, so each is saved before it is changed and restored
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include "common/ui/ButtonPictures.h"

using namespace lmw;

// The buttons of one style share its picture; a style set later, or a
// theme, gives pictures made anew.
TEST(ButtonPictures, OnePictureAStyleAndANewOneWhenTheStyleChanges) {
  const QString was = QApplication::style()->name();
  QPushButton a, b;
  SetButtonPicture(&a, ButtonPicture::Save, QStringLiteral("Сохранить"));
  SetButtonPicture(&b, ButtonPicture::Save, QStringLiteral("Сохранить"));
  ASSERT_FALSE(a.icon().isNull());  // the style draws one where no theme has it
  EXPECT_EQ(a.icon().cacheKey(), b.icon().cacheKey());
  EXPECT_EQ(a.toolTip(), QStringLiteral("Сохранить"));
  EXPECT_NE(ButtonPictureIcon(ButtonPicture::Open).cacheKey(), a.icon().cacheKey());

  const QStringList styles = QStyleFactory::keys();
  const auto other = std::find_if(styles.begin(), styles.end(),
                                  [&](const QString& k) { return k.compare(was, Qt::CaseInsensitive) != 0; });
  // With a single style installed there is nothing to switch to, and this part is skipped.
  if (other != styles.end()) {
    // QApplication::setStyle deletes the style it replaces, so the first one is remembered by name
    // and created again from it.
    QApplication::setStyle(QStyleFactory::create(*other));
    QPushButton c;
    SetButtonPicture(&c, ButtonPicture::Save, QStringLiteral("Сохранить"));
    EXPECT_NE(c.icon().cacheKey(), a.icon().cacheKey()) << other->toStdString();
    QApplication::setStyle(QStyleFactory::create(was));
    EXPECT_EQ(QApplication::style()->name().compare(was, Qt::CaseInsensitive), 0);
    EXPECT_NE(ButtonPictureIcon(ButtonPicture::Save).cacheKey(), c.icon().cacheKey());
  }
  // Two calls with nothing changed between them must agree, or the different key after the theme
  // change would prove nothing.
  const qint64 before = ButtonPictureIcon(ButtonPicture::Save).cacheKey();
  EXPECT_EQ(ButtonPictureIcon(ButtonPicture::Save).cacheKey(), before);
  const QString theme = QIcon::themeName();
  QIcon::setThemeName(QStringLiteral("lmw-no-such-theme"));
  const QIcon themed = ButtonPictureIcon(ButtonPicture::Save);
  EXPECT_FALSE(themed.isNull());
  EXPECT_NE(themed.cacheKey(), before);
  QIcon::setThemeName(theme);
}
