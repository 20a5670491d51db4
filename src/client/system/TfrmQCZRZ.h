#pragma once
// The operation log "操作日志" (module 5016): the lines of syslog of a date
// range, newest first. An operator sees only his own lines; the
// administrator sees everybody's and may delete the selected ones (in one
// request: all go or none). Refresh keeps the range, 查询 asks for a new one.
#include <QString>
#include <vector>

#include "client/queries/TfrmQPage.h"

namespace tovrin::sysadmin {

inline const QString kOperationLogTitle = QStringLiteral("操作日志");
constexpr int kOperationLogModule = 5016;

// The list's statement: the end day counts whole (up to 23:59:59); anybody
// but the administrator ("1") is narrowed to his own lines.
QString OperationLogSql(const QString& begin, const QString& end, const QString& operatorId);
// The deletion of log lines by their keys, one text (one transaction); empty without keys.
QString DeleteLogLinesSql(const std::vector<qint64>& ids);

class TfrmQCZRZ : public queries::TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQCZRZ(QWidget* parent = nullptr);
  QString GetPageTitle() const override { return kOperationLogTitle; }
  PageFeatureSet GetPageFeatures() const override;
  // With showDialog the date range is asked ("请选择日期"); false when cancelled.
  bool RunQuery(bool showDialog);
  void btnDelClick();

  QString BeginDate() const { return begin_; }
  QString EndDate() const { return end_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  QString begin_, end_;
  bool shownOnce_ = false;
};

}  // namespace tovrin::sysadmin
