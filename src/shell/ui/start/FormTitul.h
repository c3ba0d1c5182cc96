#pragma once
// The splash windows: the ordinary one and the two New-Year ones. Each holds
// its 3000 ms timer; start-up waits while Timer3000Enabled is true.
#include <QWidget>

class QLabel;

namespace lmw::shell {

class TFormTitul : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool Timer3000Enabled READ Timer3000Enabled)
 public:
  TFormTitul(int w, int h, const QColor& top, const QColor& bottom);
  ~TFormTitul() override;
  bool Timer3000Enabled() const { return timerId_ != 0; }
  void Timer3000Timer();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor top_, bottom_;
  int timerId_ = 0;
};

class TFormTitul2009 : public TFormTitul {
 public:
  TFormTitul2009();
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
};

class TFormTitulNG : public TFormTitul {
 public:
  TFormTitulNG();
};

class TFormTitulNG1 : public TFormTitul {
 public:
  TFormTitulNG1();
};

}  // namespace lmw::shell
