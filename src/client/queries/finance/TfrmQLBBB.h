#pragma once
// 老板报表: the key figures of a period on the left and one analysis as a
// bar or line chart (the framework's chart) on the right, both from
// PX_Get_LBBB. A plain page with its own tool row: a date preset or two
// dates, 查询, 关闭, 打印 (the figures; a failure is shown).
#include "client/common/pages/fuBase.h"
#include "client/queries/ReportChart.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace tovrin {
class BandedGrid;
class ThjLabeledComboBox;
class ThjLabeledDateEdit;
}  // namespace tovrin

namespace tovrin::queries {

inline constexpr int kOwnerReportModule = 3030;

// The analyses in list order with their codes.
struct OwnerAnalysis {
  QString caption;
  int code;
};
const std::vector<OwnerAnalysis>& OwnerAnalyses();
// The chart of the owner's page: labels wrapped every 10 bytes, bars in the
// chart colour table from 1, lines red.
const ChartDecl& OwnerChart();

class TfrmQLBBB : public TfrmBase {
  Q_OBJECT
 public:
  explicit TfrmQLBBB(QWidget* parent = nullptr);

  void btnQueryClick();
  void LoadFigures();
  void LoadAnalysisChart();
  // Prints the figures; false when it failed (the failure was shown).
  bool btnprintClick();

  ThjLabeledComboBox* cbperiod() const { return cbperiod_; }
  ThjLabeledComboBox* cbQueryType() const { return cbQueryType_; }
  ThjLabeledDateEdit* edStartDate() const { return start_; }
  ThjLabeledDateEdit* edEndDate() const { return end_; }
  QRadioButton* rb1() const { return rb1_; }
  QRadioButton* rb2() const { return rb2_; }
  ReportChart* Chart1() const { return chart_; }
  BandedGrid* dbX() const { return grid_; }
  DataSet& cdsX() { return cdsX_; }

 private:
  ChartKind Kind() const;

  QFrame* panTitle_ = nullptr;
  ThjLabeledComboBox* cbperiod_ = nullptr;
  ThjLabeledComboBox* cbQueryType_ = nullptr;
  ThjLabeledDateEdit* start_ = nullptr;
  ThjLabeledDateEdit* end_ = nullptr;
  QRadioButton* rb1_ = nullptr;
  QRadioButton* rb2_ = nullptr;
  ReportChart* chart_ = nullptr;
  BandedGrid* grid_ = nullptr;
  DataSet cdsX_;
};

}  // namespace tovrin::queries
