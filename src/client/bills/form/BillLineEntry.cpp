// Line entry of a form: the line grids, the row calculation, the goods,
// warehouse and unit choosers of a line, the gift toggle and the barcode box.
#include "client/bills/fuBillAbstract.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "client/base/BaseEditors.h"
#include "client/base/TfrmBaseSet.h"
#include "client/bills/AccountLines.h"
#include "client/bills/GiftPromotion.h"
#include "client/bills/StockLineRules.h"
#include "client/bills/form/BillQueries.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/pickers/PickerLines.h"
#include "client/bills/pickers/SelectGoodsBatch.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

void TfrmBillAbstract::buildBarcodeBox() {
  barcodeBox_ = new QWidget(audit_);
  barcodeBox_->setObjectName(QStringLiteral("panBarcode"));
  auto* bl = new QHBoxLayout(barcodeBox_);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->addWidget(new QLabel(QStringLiteral("扫描条码(F7)"), barcodeBox_));
  edBarCode_ = new QLineEdit(barcodeBox_);
  edBarCode_->setObjectName(QStringLiteral("edBarCode"));
  bl->addWidget(edBarCode_);
  bl->addWidget(new QLabel(QStringLiteral("数量"), barcodeBox_));
  edQty_ = new QSpinBox(barcodeBox_);
  edQty_->setObjectName(QStringLiteral("edQty"));
  edQty_->setRange(1, 999999);
  edQty_->setValue(1);
  bl->addWidget(edQty_);
  barcodeBox_->move(680, 10);
  barcodeBox_->resize(360, 24);
  barcodeBox_->hide();
  connect(edBarCode_, &QLineEdit::returnPressed, this, [this] { edBarCodeKeyDown(); });
}

TfrmSelectGoodsFZXX* TfrmBillAbstract::LineDialog() {
  if (!lineDlg_) lineDlg_ = new TfrmSelectGoodsFZXX(this);
  return lineDlg_;
}

void TfrmBillAbstract::buildColumns(int grid, const std::vector<LineColumnDecl>& columns) {
  SelectGrid(grid);
  SetGridMode(1);
  BandedGrid* g = grid == 0 ? dbX() : dbX2();
  // the header, the frozen part and the views follow the columns once, when
  // all of them are in and the saved layout is applied
  g->beginUpdate();
  AddBand(LineSet().kind == LineKind::Accounts ? QStringLiteral("科目信息") : QStringLiteral("商品信息"), 500, true);
  AddBand(QStringLiteral("其他信息"), 800);
  for (const LineColumnDecl& c : columns) {
    if (c.width < 0) continue;
    if (c.kind == LineColumnDecl::Kind::GoodsExtras) {
      AddGoodsExtraColumns(c.band);
      continue;
    }
    AddColumn(c.caption, c.field, c.editable, c.width, c.band);
  }
  LoadGridLayout();
  g->endUpdate();
  SetRowCount(Sys().DefaultBillRows);
  if (LineSet().kind == LineKind::Documents) return;  // the form handles that grid itself
  g->setEnterMovesToNextCell(true);  // lines are typed cell after editable cell
  // the handlers of a grid work on that grid; whether a cell is editable is
  // asked whenever a grid is drawn or the cursor moves, so it looks at that
  // grid's lines and leaves the grid in use as it was (else drawing the
  // lower grid left it current and the upper grid's cells were judged by
  // the lower grid's lines: the cursor skipped a picked line's quantity)
  g->model()->setCanEdit([this, grid](int record, const QString& field) {
    const int inUse = SelectedGrid();
    if (inUse != grid) SelectGrid(grid);
    const bool allowed = GridEditing(record, field);
    if (inUse != grid) SelectGrid(inUse);
    return allowed;
  });
  connect(g, &BandedGrid::cellEdited, this, [this, grid, g](int row, const QString& f) {
    if (SelectedGrid() != grid) SelectGrid(grid);
    userEdit_ = UserEdit{row, f, g->model()->valueBeforeEdit()};
    GridEditValueChanged(row, f);
    userEdit_.reset();
  });
  connect(g, &BandedGrid::focusedRowChanged, this, [this, grid](int row) {
    if (SelectedGrid() != grid) SelectGrid(grid);
    GridFocusedRowChanged(row);
  });
  connect(g, &BandedGrid::cellButtonClicked, this,
          [this, grid](int row, const QString& f, int index, const QString& text) {
            if (SelectedGrid() != grid) SelectGrid(grid);
            const QString l = f.toLower();
            if (LineSet().kind == LineKind::Accounts) {
              if (l == line::AccountCode.toLower() || l == line::AccountName.toLower()) AccountButtonClick(row, text);
              return;
            }
            if (l == QLatin1String("goodscode") || l == QLatin1String("goodsname")) GoodsButtonClick(row, text);
            else if (l == LineSet().batchCell.toLower()) BatchButtonClick(row);
            else if (l == QLatin1String("intostockcode") || l == QLatin1String("intostockname"))
              LineStockButtonClick(row, index < 0 ? 0 : index, text);
          });
  connect(g, &BandedGrid::cellDoubleClicked, this, [this, grid](int row, const QString& f) {
    if (SelectedGrid() != grid) SelectGrid(grid);
    CellButtonClick(row, f);
  });
  // inside the quantity editor the multi-unit entry, inside the price editor the price choice
  connect(g, &BandedGrid::cellEditorDoubleClicked, this, [this, grid, g](int row, const QString& f) {
    if (SelectedGrid() != grid) SelectGrid(grid);
    if (IsReadOnly() || row != GetFocusedRow() || LineSet().kind != LineKind::Goods || !LineSet().editorDoubleClicks)
      return;
    const QString l = f.toLower();
    if (l != line::Qty && l != QLatin1String("price")) return;
    g->commitEdit();  // the dialog's value must not give way to what the editor held
    if (l == line::Qty) EnterAuxQty(row);
    else if (LineSet().choosePrice && (!LineSet().pricePageNeedsCostRight || Sys().CostRight())) ChoosePrice(row);
  });
  g->setRowStyle([this](int record) {
    GridRowStyle s;
    const int last = CurrentGrid()->columnCount() - 1;
    if (last < 0 || record >= RowCount()) return s;
    const QString text = lines_.Text(GetColumnFieldName(last), record);
    if (text.contains(QStringLiteral("赠送"))) s.text = QApplication::palette().color(QPalette::Highlight);
    else if (text.contains(QStringLiteral("配送"))) s.text = Qt::magenta;
    if (IsRedWord) s.text = Qt::red;
    return s;
  });
  lastFocusedRow_ = GetFocusedRow();
}

CalcContext TfrmBillAbstract::CalcContextNow() const {
  CalcContext c;
  c.readOnly = IsReadOnly();
  c.option2001 = LineSet().qtyDefault ? Sys().Option2001 : 0;
  c.option2048 = On(Option::LineTextFactors);
  if (ThjLabeledButtonEdit* w = GridWarehouse()) c.headerWarehouse = {KeyOf(w), w->Code(), w->DisplayText()};
  c.family = LineSet().calcFamily;
  c.zeroPriceFromDiscounted = LineSet().zeroPriceFromDiscounted;
  c.custodyPriceOnQtyOnly = LineSet().custodyPriceOnQtyOnly;
  c.costTotal = [](qint64 g, qint64 w, qint64 b, double q, qint64 u) { return GetCostTotal(g, w, b, Money::fromDouble(q), u); };
  c.costPrice = [](qint64 g, qint64 w, qint64 b, qint64 u) { return GetCostPrice(g, w, b, u); };
  if (const QString kind = CustodyKindOf(LineSet().pickerWarehouse); !kind.isEmpty()) {
    const qint64 partner = KeyOf(roles_.partner);
    c.custodyCost = [kind, partner](qint64 g, double q) {
      return partner > 0 ? GetCostTotalOther(kind, g, partner, Money::fromDouble(q)) : 0.0;
    };
  }
  return c;
}

ILineTable& TfrmBillAbstract::CalcLines() {
  if (LineSet().fourDecimals) return fixed_;
  return lines_;
}

void TfrmBillAbstract::CalcRow(const QString& field, int row) {
  // on the current grid: the exchanges compute the row of the grid being edited
  if (!twoGrids_) SelectGrid(0);
  CalcOutcome out;
  CurrentGrid()->beginUpdate();
  try {
    out = bills::CalcRow(CalcLines(), field, row, CalcContextNow());
  } catch (const Error& e) {
    CurrentGrid()->endUpdate();
    // the refused tax rate does not stay in the line: a rate typed into it
    // gives way to the one it replaced, any other to 0
    const bool typed = userEdit_ && userEdit_->row == row && userEdit_->field.compare(line::Tax, Qt::CaseInsensitive) == 0;
    const double kept = typed ? StrToFloatDef(userEdit_->before.toString(), 0) : 0;
    lines_.SetCell(line::Tax, row, Value(kept > -100 ? kept : 0.0));
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    bills::CalcRow(CalcLines(), line::Tax, row, CalcContextNow());
    return;
  }
  if (out.modified) Modified = true;
  if (!out.computed) {
    CurrentGrid()->endUpdate();
    return;
  }
  bool giftMade = false;
  try {
    // a stock column shows the stock of the line's cost warehouse; the
    // query asks it also without a warehouse (as warehouse 0), and the
    // column then shows 0
    qint64 stockAt = -1;
    if (HasColumn(QStringLiteral("stockQty"))) {
      stockAt = LineSet().stockColumnRole != Role::None
                    ? KeyOf(qobject_cast<ThjLabeledButtonEdit*>(RoleEditor(LineSet().stockColumnRole)))
                    : CostWarehouse(lines_, row, CalcContextNow());
      if (stockAt <= 0) lines_.SetCell(QStringLiteral("stockQty"), row, Value(0.0));
    }
    const bool stockShown = stockAt > 0;
    const QString sql =
        AuxQtySql(lines_, row, HasColumn(QStringLiteral("stockQty")) ? std::max<qint64>(stockAt, 0) : qint64(-1));
    if (!sql.isEmpty() && HasColumn(QStringLiteral("fzqty"))) {
      dmMain().ExecQuery(sql, cdsBaseTemp());
      if (!cdsBaseTemp().isEmpty())
        for (const char* f : {"fzqty", "fzqty1", "fzqty2", "jbdwqty", "stockQty"}) {
          if (!stockShown && qstrcmp(f, "stockQty") == 0) continue;
          if (Field* fd = cdsBaseTemp().findField(QLatin1String(f))) lines_.SetCell(QLatin1String(f), row, Value(fd->asString()));
        }
    }
    if (LineSet().giftPromotions && Sys().PromotionsActive && field.compare(line::Qty, Qt::CaseInsensitive) == 0 &&
        !lines_.IsGift(row)) {
      dmMain().ExecQuery(GiftPromotionSql(edBillDate_->Date(), lines_.Id(line::GoodsId, row), KeyOf(roles_.partner)),
                         cdsBaseTemp());
      if (const auto p = ReadGiftPromotion(cdsBaseTemp()))
        giftMade = ApplyGiftPromotion(lines_, row, lines_.Number(line::Qty, row), *p);
    }
  } catch (const Error& e) {
    CurrentGrid()->endUpdate();
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return;
  }
  CurrentGrid()->endUpdate();
  if (giftMade) return CalcRow(QStringLiteral("Price"), row + 1);
  if (On(Option::RateOnEachRow)) DiscountRateChanged();
  if (Decl().afterCalc) Decl().afterCalc(*this);
  ShowPartnerBalance();
}

void TfrmBillAbstract::GridEditValueChanged(int row, const QString& field) {
  if (LineSet().kind == LineKind::Accounts) return AccountEditValueChanged(row, field);
  if (field.isEmpty() && LineSet().picked && !IsReadOnly() && lines_.HasGoods(row)) LineSet().picked(lines_, row);
  if (field.isEmpty() && LineSet().costPriceOnAdd && !IsReadOnly() && lines_.HasGoods(row))
    if (const qint64 w = KeyOf(GridWarehouse()); w > 0) {
      try {
        lines_.SetCell(line::Price, row,
                       Value(RoundPrice(GetCostPrice(lines_.Id(line::GoodsId, row), w, lines_.Id(QStringLiteral("goodspc"), row),
                                                     lines_.Id(line::UnitId, row)))));
      } catch (const Error& e) {
        ShowInfo(QStringLiteral("提示"), e.message(), this);
      }
    }
  if (field.isEmpty() && LineSet().custodyPriceOnAdd && !IsReadOnly() && lines_.HasGoods(row) &&
      lines_.Number(line::Price, row) == 0) {
    const double rate = lines_.Number(line::Rate, row);
    try {
      const double cost = GetCostTotalOther(CustodyKindOf(LineSet().pickerWarehouse), lines_.Id(line::GoodsId, row),
                                            KeyOf(roles_.partner),
                                            Money::fromDouble(rate == 0 ? 1 : rate));
      lines_.SetCell(line::Price, row, Value(RoundPrice(RoundTo(cost, 4))));
    } catch (const Error& e) {
      ShowInfo(QStringLiteral("提示"), e.message(), this);
    }
  }
  CalcRow(field.isEmpty() ? line::Qty : field.toLower(), row);
}

bool TfrmBillAbstract::GridEditing(int row, const QString& field) const {
  if (LineSet().kind == LineKind::Accounts) return AccountCellEditing(row, field);
  EditContext c;
  c.column = field;
  c.rowHasGoods = lines_.HasGoods(row);
  c.rowIsGift = lines_.IsGift(row);
  c.readOnly = IsReadOnly();
  c.pageMode = PageMode();
  c.right6006 = Sys().RightFlag(right::EditDraftLineNote);
  c.right6009 = !Decl().editingNeedsPriceRight || Sys().RightFlag(right::EditPrices);
  c.stockGoodsAtCost = LineSet().calcFamily == CalcFamily::StockGoodsAtCost;
  c.goodsType = lines_.Id(QStringLiteral("sp_sptype"), row);
  return EditAllowed(c);
}

void TfrmBillAbstract::GridFocusedRowChanged(int row) {
  if (cleaning_) return;
  const int left = lastFocusedRow_;
  lastFocusedRow_ = row;
  if (IsReadOnly() || left < 0 || left >= RowCount() || left == row) return;
  cleaning_ = true;
  WarehouseRef header;
  const WarehouseRef* fallback = nullptr;
  if (ThjLabeledButtonEdit* w = GridWarehouse(); w && LineSet().blankedWarehouseTakesHeader) {
    header = {KeyOf(w), w->Code(), w->DisplayText()};
    fallback = &header;
  }
  const bool deleted = LineSet().kind == LineKind::Accounts ? CleanUpAccountRow(lines_, left)
                                                            : CleanUpRow(lines_, left, fallback).rowDeleted;
  cleaning_ = false;
  if (deleted) {
    lastFocusedRow_ = GetFocusedRow();
    if (roles_.discountRate && roles_.discountRate->isVisible()) DiscountRateChanged();
    ShowPartnerBalance();
  }
}

void TfrmBillAbstract::GoodsButtonClick(int row, const QString& editorText) {
  if (IsReadOnly()) return;
  if (!LineSet().goodsTool.isEmpty()) {
    RunPull(LineSet().goodsTool);
    return;
  }
  if (!twoGrids_) SelectGrid(0);  // a two-grid form works on the grid in use
  SetFocusedRow(row);
  QString search = editorText;
  if (lines_.HasGoods(row) && (search.compare(lines_.Text(line::GoodsName, row), Qt::CaseInsensitive) == 0 ||
                               search.compare(lines_.Text(line::GoodsCode, row), Qt::CaseInsensitive) == 0))
    search.clear();
  bool picked = false;
  try {
    picked = GoodsEntry().pick && GoodsEntry().pick(*this, search);
  } catch (const Error& e) {
    showFailure(e);
    return;
  }
  if (!picked) return;
  Modified = true;
  const int r = GetFocusedRow();
  lines_.SetCell(line::RowType, r, Value(0));
  lines_.SetCell(line::RowTypeName, r, Value(QString()));
  const WarehouseRef w = CalcContextNow().headerWarehouse;
  if (lines_.Id(line::StockId, r) == 0 && w.id > 0 && LineWarehouseShown(lines_))
    SetLineWarehouse(lines_, r, w);
  CurrentGrid()->setFocus();  // the grid the goods went into (the lower one of a two-grid form)
}

void TfrmBillAbstract::LineStockButtonClick(int row, int buttonIndex, const QString& editorText) {
  if (IsReadOnly()) return;
  QString search = editorText;
  if (lines_.Id(line::StockId, row) > 0 &&
      (search.compare(lines_.Text(QStringLiteral("IntoStockname"), row), Qt::CaseInsensitive) == 0 ||
       search.compare(lines_.Text(QStringLiteral("IntoStockCode"), row), Qt::CaseInsensitive) == 0))
    search.clear();
  TSelectInfo info;
  if (!SelectBase(QStringLiteral("cangku"), info, search, SelectBaseFlags(), this)) return;
  SetLineWarehouse(lines_, row, WarehouseRef{StrToIntDef(info.id, 0), info.code, info.name});
  Modified = true;
  if (LineSet().recalcOnLineWarehouse) CalcRow(line::Qty, row);
  FocusColumn(buttonIndex != 0 ? line::Batch : QStringLiteral("IntoStockname"));
}

void TfrmBillAbstract::BatchButtonClick(int row) {
  if (IsReadOnly() || !LineSet().pickBatch) return;
  if (!twoGrids_) SelectGrid(0);
  // only goods kept in batches chosen by hand have batches to pick
  if (!lines_.HasGoods(row) || lines_.Id(QStringLiteral("costmode"), row) != 1) return;
  SetFocusedRow(row);
  // the line's own warehouse, else the grid's header warehouse
  const qint64 lineStock = HasColumn(line::StockId) ? lines_.Id(line::StockId, row) : 0;
  const qint64 stock = lineStock > 0 ? lineStock : KeyOf(GridWarehouse());
  std::vector<std::pair<QString, Value>> kept;
  for (const QString& f : LineSet().keptOnBatchPick) kept.emplace_back(f, lines_.Cell(f, row));
  auto restore = [&] {
    for (const auto& [f, v] : kept) lines_.SetCell(f, row, v);
  };
  GridPickerLines picked(*CurrentGrid(), FieldList());
  try {
    if (!SelectGoodsBatch(lines_.Id(line::GoodsId, row), stock, &picked, KeyOf(roles_.partner))) return restore();
  } catch (const Error& e) {
    restore();
    showFailure(e);
    return;
  }
  if (LineSet().picked) LineSet().picked(lines_, row);
  restore();
  Modified = true;
  CalcRow(line::Qty, row);
}

void TfrmBillAbstract::AllocateFreight() {
  if (IsReadOnly() || !roles_.freightTotal) return;
  const double total = roles_.freightTotal->Value();
  SpreadByQuantity(total, line::Freight, false);
  roles_.freightTotal->SetValue(total);
}

bool TfrmBillAbstract::SpreadByQuantity(double total, const QString& field, bool asMoney) {
  std::vector<double> qty;
  std::vector<bool> goods;
  for (int r = 0; r < lines_.RowCount(); ++r) {
    qty.push_back(lines_.Number(line::Qty, r));
    goods.push_back(lines_.HasGoods(r));
  }
  const std::vector<double> shares = FreightShares(qty, goods, total, asMoney);
  for (size_t r = 0; r < shares.size(); ++r) {
    if (!goods[r]) continue;
    lines_.SetCell(field, int(r), Value(shares[r]));
    CalcRow(field.toLower(), int(r));
  }
  return !shares.empty();
}

void TfrmBillAbstract::ToggleGiftRow() {
  if (IsReadOnly()) return;
  if (!Tool(tool::Post)->isEnabled() && !Tool(tool::Draft)->isEnabled()) return;
  if (!twoGrids_) SelectGrid(0);  // a two-grid form works on the grid in use
  const int row = GetFocusedRow();
  if (!ToggleGift(lines_, row)) return;
  CalcRow(QStringLiteral("price"), row);
  FocusColumn(line::RowTypeName);
}

void TfrmBillAbstract::CellButtonClick(int row, const QString& field) {
  if (IsReadOnly() || row != GetFocusedRow()) return;
  const QString f = field.toLower();
  // the unit and quantity choosers: on ordinary lines (the orders' on gift lines too)
  const bool plain = lines_.HasGoods(row) && (!lines_.IsGift(row) || Decl().giftLinesTakeUnits);
  if (f == QLatin1String("unitname") && plain) ChangeUnit(row);
  else if (f == QLatin1String("qty") && plain && LineSet().auxQtyOnDoubleClick) EnterAuxQty(row);
  else if (f == QLatin1String("price") && LineSet().choosePrice && LineSet().priceCellDoubleClick) ChoosePrice(row);
  else if (f == QLatin1String("rowtypename") && IsColumnVisible(line::RowTypeName)) ToggleGiftRow();
  else if (f == LineSet().batchCell.toLower()) BatchButtonClick(row);  // goods that leave the stock by batch
}

void TfrmBillAbstract::ChangeUnit(int row) {
  TfrmSelectGoodsFZXX* d = LineDialog();
  d->Page = int(PickerPage::Units);
  d->GoodsId = lines_.Id(line::GoodsId, row);
  d->UnitId = lines_.Id(line::UnitId, row);
  d->GoodsName = lines_.Text(line::GoodsName, row);
  if (!d->Execute() || d->cdsgoods().isEmpty()) return;
  DataSet& u = d->cdsgoods();
  auto text = [&u](const char* f) {
    Field* fd = u.findField(QLatin1String(f));
    return fd ? fd->asString() : QString();
  };
  lines_.SetCell(line::UnitId, row, Value(text("id")));
  lines_.SetCell(line::UnitName, row, Value(text("unit")));
  lines_.SetCell(line::Rate, row, Value(StrToFloatDef(text("rate"), 0)));
  lines_.SetCell(QStringLiteral("barcode"), row, Value(text("barcode")));
  const double ls = StrToFloatDef(text("price"), 0);
  lines_.SetCell(QStringLiteral("lsprice"), row, Value(ls));
  lines_.SetCell(QStringLiteral("lstotal"), row, Value(RoundMoney(lines_.Number(line::Qty, row) * ls)));
  // the unit's own price, on forms whose lines have one (the gift receipt's have none)
  if (Decl().unitReprices && HasColumn(line::Price)) try {
      const double price = GetGoodsPrice(0, BillType, lines_.Id(line::GoodsId, row), KeyOf(roles_.partner),
                                         StrToIntDef(text("id"), 0), edBillDate_->DateText());
      // a gift line stays free: the unit's price is the one it returns to
      if (lines_.IsGift(row)) lines_.SetCell(line::RowType, row, Value(price == 0 ? -1.0 : price));
      else lines_.SetCell(QStringLiteral("price"), row, Value(price));
      if (LineSet().unitChosen) LineSet().unitChosen(*this, row);
    } catch (const Error& e) {
      ShowInfo(QStringLiteral("提示"), e.message(), this);
    }
  CalcRow(line::Qty, row);
}

void TfrmBillAbstract::EnterAuxQty(int row, const QString& qtyField) {
  if (!lines_.HasGoods(row)) return;
  double rate = RoundTo(lines_.Number(line::Rate, row), 4);
  if (rate == 0) rate = 1;
  TfrmSelectGoodsFZXX* d = LineDialog();
  d->Page = int(PickerPage::AuxQty);
  d->GoodsId = lines_.Id(line::GoodsId, row);
  d->UnitId = lines_.Id(line::UnitId, row);
  d->GoodsName = lines_.Text(line::GoodsName, row);
  d->Qty = lines_.Number(qtyField, row) * rate;
  if (!d->Execute()) return;
  lines_.SetCell(qtyField, row, Value(d->Qty / rate));
  CalcRow(qtyField, row);
}

void TfrmBillAbstract::ChoosePrice(int row) {
  if (RowCount() == 0 || !Sys().RightFlag(right::EditPrices) || !lines_.HasGoods(row) || lines_.IsGift(row)) return;
  TfrmSelectGoodsFZXX* d = LineDialog();
  d->Page = int(PickerPage::Prices);
  d->GoodsId = lines_.Id(line::GoodsId, row);
  d->UnitId = lines_.Id(line::UnitId, row);
  d->GoodsName = lines_.Text(line::GoodsName, row);
  if (!d->Execute()) return;
  lines_.SetCell(QStringLiteral("price"), row, Value(RoundPrice(d->Price)));
  CalcRow(QStringLiteral("price"), row);
}

void TfrmBillAbstract::InsertLine() {
  if (IsReadOnly()) return;
  const int row = std::max(0, GetFocusedRow());
  CurrentGrid()->insertRow(row);
  lastFocusedRow_ = GetFocusedRow();
}

void TfrmBillAbstract::DeleteLine() {
  if (IsReadOnly() || GetFocusedRow() < 0) return;
  cleaning_ = true;
  CurrentGrid()->deleteRow(GetFocusedRow());
  cleaning_ = false;
  lastFocusedRow_ = GetFocusedRow();
  Modified = true;
  ShowPartnerBalance();
}

void TfrmBillAbstract::ShowLineGoods() {
  const int row = GetFocusedRow();
  if (row < 0 || !lines_.HasGoods(row)) return;
  ShowGoodsEditor(-1, lines_.Id(line::GoodsId, row), nullptr, this);
}

void TfrmBillAbstract::ShowLineGoodsPicture() {
  const int row = GetFocusedRow();
  if (!HasColumn(line::GoodsId) || row < 0) return;
  const QString file = AppSubDir(QStringLiteral("temp")) + CurrentUser().ProfileDbName + QStringLiteral("Image") +
                       QString::number(lines_.Id(line::GoodsId, row)) + QStringLiteral(".jpg");
  if (QFile::exists(file)) ShowGoodsPicture(file, this);
}

void TfrmBillAbstract::EditLineComment() {
  const int row = GetFocusedRow();
  const qint64 lineId = row >= 0 ? lines_.Id(line::LineId, row) : 0;
  if (lineId <= 0) return;
  const bool may = Sys().RightFlag(right::EditLineComment);
  TfrmBaseSet d(this);
  d.SetPage(10);
  d.edZhaiYao10->SetText(lines_.Text(line::Comment, row));
  d.edZhaiYao10->SetReadOnly(!may);
  d.btnOK()->setVisible(may);
  d.exec();
  if (!may || !d.Confirmed()) return;
  const QString text = d.edZhaiYao10->Text();
  try {
    dmMain().ExecUpdate(LineCommentUpdateSql(lineId, text));
    lines_.SetCell(line::Comment, row, Value(text));
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
}

void TfrmBillAbstract::ShowBarcodeEntry(bool focus) {
  audit_->setMinimumHeight(44);
  barcodeBox_->show();
  if (focus && edBarCode_->isEnabled()) edBarCode_->setFocus();
}

void TfrmBillAbstract::edBarCodeKeyDown() {
  if (IsReadOnly()) return;
  if (!twoGrids_) SelectGrid(0);  // a two-grid form works on the grid in use
  if (ThjLabeledButtonEdit* w = GridWarehouse(); w && KeyOf(w) <= 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("请先选择[ ") + w->Caption() + QStringLiteral(" ]再扫描条码！"), this);
    w->lineEdit()->setFocus();
    return;
  }
  try {
    if (GoodsEntry().pickByCode && GoodsEntry().pickByCode(*this, edBarCode_->text().trimmed())) {
      Modified = true;
      const int r = GetFocusedRow();
      lines_.SetCell(line::Qty, r, Value(double(edQty_->value())));
      CalcRow(line::Qty, r);
      lines_.SetCell(line::RowType, r, Value(0));
      lines_.SetCell(line::RowTypeName, r, Value(QString()));
      if (r == RowCount() - 1) SetRowCount(RowCount() + 1);
      SetFocusedRow(r + 1);
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
  edBarCode_->clear();
  edQty_->setValue(1);
  edBarCode_->setFocus();
}

}  // namespace tovrin
