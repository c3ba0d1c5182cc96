#pragma once
// A printer port over one of Qt's paged devices (a PDF writer, a printer):
// the job's sheet and orientation, a sheet of its own for any page, and a
// painter canvas in the device's pixels. The backends give the device.
#include <memory>
#include <utility>
#include <vector>

#include "platform/printer/Printer.h"

class QPagedPaintDevice;
class QPageLayout;
class QPainter;

namespace lmw::printer {

class PainterCanvas;

QPageLayout pageLayout(const Paper& paper, Orientation o);

class PagedPort : public PrinterPort {
 public:
  PagedPort();
  ~PagedPort() override;
  bool begin(const JobSettings& s) override;
  Canvas& canvas() override;
  void setNextPage(const Paper& paper, Orientation o) override;
  void newPage() override;
  bool end() override;

 protected:
  // The device of a job, or nullptr when the job cannot start.
  virtual std::unique_ptr<QPagedPaintDevice> createDevice(const JobSettings& s) = 0;
  // After the painter has ended; ok is false when the device failed. The
  // sheets are each page's paper and orientation.
  virtual bool finish(QPagedPaintDevice& device, const JobSettings& s,
                      const std::vector<std::pair<Paper, Orientation>>& sheets, bool ok) = 0;
  virtual double deviceDpiX(QPagedPaintDevice& device) const;
  virtual double deviceDpiY(QPagedPaintDevice& device) const;

 private:
  std::unique_ptr<QPagedPaintDevice> device_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<PainterCanvas> canvas_;
  std::unique_ptr<QPageLayout> next_;
  std::pair<Paper, Orientation> nextSheet_;
  JobSettings job_;
  std::vector<std::pair<Paper, Orientation>> sheets_;
};

}  // namespace lmw::printer
