#pragma once
// 库管备货统计 (4020): the warehouse keeper's picking list. The drafts of the
// outgoing documents of a date range not picked yet; the keeper ticks
// documents, prints a picking sheet that totals their lines per goods under
// a pick number drawn from the server's own counter, and marks them picked
// (备货完成) in one request: only the ticked rows the grid shows, and once a
// sheet was printed, only those it held.
#include <optional>
#include <vector>

#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

class TfrmQKGBHTJ : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQKGBHTJ(QWidget* parent = nullptr);

  QString GetPageTitle() const override { return QStringLiteral("库管备货统计"); }
  PageFeatureSet GetPageFeatures() const override;

  // With showDialog the date range first (false when cancelled).
  bool RunQuery(bool showDialog);
  void btnSelecAllClick(bool on);  // 全选 / 全消 over the rows the filter shows
  void btnqzwcClick();             // 备货完成
  void btnBillClick(QAction* sender = nullptr);
  void TickRow(int row, bool on);
  // The ids of the ticked rows in grid order, rows the filter hides included.
  std::vector<qint64> Ticked() const;
  QString PickNumber() const { return pickNumber_; }
  // The documents the last printed sheet held (none before a print since the last query).
  const std::optional<std::vector<qint64>>& Printed() const { return printed_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  void AddPrintVariables(QStringList& lines) override;
  void BuildPrintDetail(DataSet& detail) override;

 private:
  QString begin_, end_;
  QString pickNumber_;
  std::vector<qint64> sheet_;                 // the documents of the sheet being printed
  std::optional<std::vector<qint64>> printed_;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
