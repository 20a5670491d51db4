#include "client/bills/stock/AssemblyTemplates.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "client/bills/LineRules.h"
#include "client/bills/fuBillAbstract.h"
#include "client/bills/form/Vocabulary.h"
#include "common/Error.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "common/Helpers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::bills {

QString TemplateListSql() {
  return QStringLiteral("SELECT a.billid, a.name, a.mobanleixing, g.fullname AS goodsname, a.qty, '' AS isselect, "
                        "0 AS zuzhuangchaifenshuliang FROM baseShengChanMoBan AS a JOIN baseGoods AS g ON g.id = a.goodsid "
                        "WHERE a.isbiaotou = 1 ORDER BY a.billid");
}

QString TemplateLinesSql(const std::vector<TemplateChoice>& chosen, bool outgoing) {
  QString qty = QStringLiteral("CASE a.billid");
  QStringList ids;
  for (const TemplateChoice& c : chosen) {
    qty += QStringLiteral(" WHEN ") + SqlNum(c.id) + QStringLiteral(" THEN ") + SqlNum(c.qty);
    ids << SqlNum(c.id);
  }
  qty += QStringLiteral(" ELSE 0 END");
  if (ids.isEmpty()) ids << QStringLiteral("0");
  const QString side = outgoing ? QStringLiteral("((a.mobanleixing = '组装' AND a.isbiaotou = 0) OR (a.mobanleixing = '拆分' AND a.isbiaotou = 1))")
                                : QStringLiteral("((a.mobanleixing = '组装' AND a.isbiaotou = 1) OR (a.mobanleixing = '拆分' AND a.isbiaotou = 0))");
  return QStringLiteral("SELECT a.goodsid AS goodsid, CASE a.mobanleixing WHEN '组装' THEN (") + qty +
         QStringLiteral(") / a.rate WHEN '拆分' THEN (") + qty +
         QStringLiteral(") * a.rate ELSE 0 END AS qty, ifnull(u.id, 0) AS unitid, ifnull(u.unit, '') AS unitName, "
                        "ifnull(u.rate, 1) AS rate, g.UnitRate AS UnitRate, g.code AS code, g.code AS GoodsCode, g.fullname AS fullname, "
                        "g.fullname AS goodsName, g.id AS sp_id, '模板--' || ifnull(a.name, '') AS comment, g.costmode AS costmode, "
                        "ifnull(u.price, 0) AS lsprice, ifnull(u.Barcode, '') AS barcode, ifnull(u.price, 0) * ifnull(a.qty, 0) AS lstotal, "
                        "ifnull(a.rate, 0) AS templaterate, ifnull(a.name, '') AS templatename "
                        "FROM baseShengChanMoBan AS a JOIN baseGoods AS g ON a.goodsid = g.id "
                        "LEFT JOIN baseGoodsUnit AS u ON u.goodsid = g.id AND u.fzdwid = 0 WHERE a.billid IN (") +
         ids.join(QLatin1Char(',')) + QStringLiteral(") AND ") + side + QStringLiteral(" ORDER BY a.id");
}

QString ZeroRateRefusal(DataSet& rows) {
  for (rows.first(); !rows.eof(); rows.next())
    if (rows.fieldByName(QStringLiteral("templaterate")).asFloat() == 0)
      return QStringLiteral("模板[%1]的商品[%2]没有数量比例，不能调用！")
          .arg(rows.fieldByName(QStringLiteral("templatename")).asString(), rows.fieldByName(QStringLiteral("fullname")).asString());
  rows.first();
  return QString();
}

int SingleGoodsRow(const ILineTable& lines) {
  const std::vector<int> rows = lines.GoodsRows();
  return rows.size() == 1 ? rows.front() : -1;
}

void LoadTemplateLines(TfrmBillAbstract& f) {
  if (f.IsReadOnly()) return;
  const int selected = f.SelectedGrid();
  TfrmBaseShengChanMoBan picker;
  if (picker.Execute(&f)) {
    try {
      DataSet out, in;
      dmMain().ExecQuery(TemplateLinesSql(picker.Chosen(), true), out);
      dmMain().ExecQuery(TemplateLinesSql(picker.Chosen(), false), in);
      // a template row without its rate gives no quantity: nothing is loaded
      QString refusal = ZeroRateRefusal(out);
      if (refusal.isEmpty()) refusal = ZeroRateRefusal(in);
      if (!refusal.isEmpty()) throw Error(refusal);
      for (int g : {0, 1}) {
        f.SelectGrid(g);
        const int from = std::max(0, f.GetFocusedRow());
        f.LoadDatasetToGrid(g == 0 ? out : in, false);
        for (int r = from; r < f.RowCount(); ++r) f.CalcRow(line::Qty, r);
      }
    } catch (const Error& e) {
      f.SelectGrid(selected);
      ShowInfo(QStringLiteral("提示"), e.message(), &f);
      return;
    }
  }
  f.SelectGrid(selected);
  f.Modified = true;
}

}  // namespace tovrin::bills

namespace tovrin {

using namespace bills;

namespace {
const QString kTip = QStringLiteral("提示");
const QString kMarkText = QStringLiteral("√");
}  // namespace

TfrmBaseShengChanMoBan::TfrmBaseShengChanMoBan(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBaseShengChanMoBan"));
  SetTitle(QStringLiteral("生产模板"));
  grid_ = new BandedGrid(clientArea());
  grid_->addBand(QString(), 600, true);
  grid_->setBandsShown(false);
  grid_->addColumn(QStringLiteral("billid"), QStringLiteral("billid"), false, 0, 0);
  grid_->addColumn(QStringLiteral("模板名称"), QStringLiteral("name"), false, 160, 0);
  grid_->addColumn(QStringLiteral("模板类型"), QStringLiteral("mobanleixing"), false, 60, 0);
  grid_->addColumn(QStringLiteral("商品全名"), QStringLiteral("goodsname"), false, 160, 0);
  grid_->addColumn(QStringLiteral("双击选择"), QStringLiteral("isselect"), false, 60, 0);
  grid_->addColumn(QStringLiteral("[%NUM%Q%]组装拆分数量"), QStringLiteral("zuzhuangchaifenshuliang"), false, 100, 0);
  clientLayout()->addWidget(grid_);
  btnOK()->setText(QStringLiteral("选中"));
  connect(grid_, &BandedGrid::cellDoubleClicked, this, [this](int row, const QString&) { ToggleRow(row); });
  resize(620, 400);
}

void TfrmBaseShengChanMoBan::ToggleRow(int row) {
  if (row < 0 || row >= grid_->rowCount()) return;
  if (!grid_->cellValue(QStringLiteral("isselect"), row).toString().isEmpty()) {
    grid_->setCellValue(QStringLiteral("isselect"), row, Value(QString()));
    grid_->setCellValue(QStringLiteral("zuzhuangchaifenshuliang"), row, Value(0.0));
    return;
  }
  QString value;
  if (!InputValue(value, 4, QStringLiteral("组装/拆分数量"), QStringLiteral("组装/拆分数量"), this)) return;
  const double qty = value.toDouble();
  if (qty <= 0) {
    ShowInfo(kTip, QStringLiteral("必须大于0"), this);
    return;
  }
  grid_->setCellValue(QStringLiteral("isselect"), row, Value(kMarkText));
  grid_->setCellValue(QStringLiteral("zuzhuangchaifenshuliang"), row, Value(qty));
}

void TfrmBaseShengChanMoBan::collect() {
  chosen_.clear();
  for (int r = 0; r < grid_->rowCount(); ++r)
    if (!grid_->cellValue(QStringLiteral("isselect"), r).toString().isEmpty())
      chosen_.push_back({grid_->cellValue(QStringLiteral("billid"), r).toInt(),
                         grid_->cellValue(QStringLiteral("zuzhuangchaifenshuliang"), r).toDouble()});
}

void TfrmBaseShengChanMoBan::btnOKClick() {
  collect();
  if (chosen_.empty()) {
    ShowInfo(kTip, QStringLiteral("请双击选择模板"), this);
    return;
  }
  TfrmBaseDialog::btnOKClick();
}

bool TfrmBaseShengChanMoBan::Execute(QWidget* parent) {
  dmMain().ExecQuery(TemplateListSql(), rows_);
  grid_->setRowCount(0);
  grid_->setRowCount(rows_.recordCount());
  int r = 0;
  for (rows_.first(); !rows_.eof(); rows_.next(), ++r)
    for (const char* f : {"billid", "name", "mobanleixing", "goodsname"})
      grid_->setCellValue(QLatin1String(f), r, Value(rows_.fieldByName(QLatin1String(f)).asString()));
  return ExecuteChecked(
      parent, false,
      [this] {
        QStringList ids;
        for (int i = 0; i < grid_->rowCount(); ++i) ids << grid_->cellValue(QStringLiteral("billid"), i).toString();
        return AskedDialog{QStringLiteral("shengchanmoban"), windowTitle(), QStringLiteral("生产模板"), {}, 0, ids};
      },
      [this](const DialogAnswer& a) {
        for (int i = 0; i < grid_->rowCount(); ++i) {
          grid_->setCellValue(QStringLiteral("isselect"), i, Value(QString()));
          for (const QString& item : a.texts)
            if (item.section(QLatin1Char('='), 0, 0) == grid_->cellValue(QStringLiteral("billid"), i).toString()) {
              grid_->setCellValue(QStringLiteral("isselect"), i, Value(kMarkText));
              grid_->setCellValue(QStringLiteral("zuzhuangchaifenshuliang"), i, Value(item.section(QLatin1Char('='), 1).toDouble()));
            }
        }
      },
      [this] {
        collect();
        if (!chosen_.empty()) return true;
        ShowInfo(kTip, QStringLiteral("请双击选择模板"), this);
        return false;
      });
}

}  // namespace tovrin
