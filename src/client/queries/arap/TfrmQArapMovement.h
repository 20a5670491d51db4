#pragma once
// The receivables and payables of a period by department or by region
// (MovementDecl): the date-range dialog, the class levels (the department
// tree), and for the focused row its details by employee (职员明细) and by
// partner (单位明细), each a page of its own fed with this page's last list.
#include "client/queries/TfrmQClassPage.h"
#include "client/queries/arap/ArapMovement.h"

namespace tovrin::queries {

class TfrmQArapMovementDetail;

class TfrmQArapMovement : public TfrmQClassPage {
  Q_OBJECT
 public:
  explicit TfrmQArapMovement(const MovementDecl& decl, QWidget* parent = nullptr);

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0402320F, 0); }

  // With showDialog the period is asked first (false when cancelled: the
  // period and the rows stay).
  bool RunQuery(bool showDialog);
  void btnDownLevelClick();
  // The details of the focused row (null when there is none).
  TfrmQArapMovementDetail* btnQListClick();  // 职员明细
  TfrmQArapMovementDetail* btnqzwcClick();   // 单位明细
  void LoadTreeData() override;
  QString ParamText() const { return paramText_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  void Requery(const QString&) override { RunQuery(false); }
  // the department and the region page refuse a member's list without naming the dimension
  QString ListRefusal() const override { return QStringLiteral("只能对一类进行列表！"); }

 private:
  TfrmQArapMovementDetail* openDetail(const MovementDetailDecl& detail, QAction* button);

  const MovementDecl& decl_;
  QString begin_, end_, paramText_;
  bool shownOnce_ = false;
};

class TfrmQArapMovementDetail : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQArapMovementDetail(const MovementDetailDecl& decl, QWidget* parent = nullptr);
  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0002000F, 0); }
  void SetList(const ParamList& list) { list_ = list; }
  // Sends the list its opener filled; a refresh sends it again.
  bool RunQuery();

 protected:
  void FormCreate() override;

 private:
  const MovementDetailDecl& decl_;
  ParamList list_;
};

}  // namespace tovrin::queries
