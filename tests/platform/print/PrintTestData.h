#pragma once
// A document-like print: the header variables of a purchase receipt and its
// goods lines, as a page hands them to the print engine.
#include <QProcess>
#include <QString>
#include <memory>

#include "platform/data/DataSet.h"
#include "platform/print/PrintEngine.h"

namespace tovrin::print::test {

inline std::unique_ptr<DataSet> MakeHeader() {
  auto h = std::make_unique<DataSet>();
  const QList<QPair<QString, QString>> vars = {
      {"公司全名", "华东示范贸易有限公司"}, {"公司地址", "上海市浦东新区示范路88号"},
      {"公司电话", "021-55550000"},         {"单据编号", "JH-20261227-0001"},
      {"单据日期", "2026-12-27"},           {"供应商", "苏州精工五金厂"},
      {"仓库", "一号仓库"},                 {"经手人", "李明"},
      {"操作员", "管理员"},                 {"打印次数", "0"}};
  for (const auto& v : vars) h->addFieldDef(v.first, FieldType::String, 200);
  h->createDataSet();
  h->append();
  for (int i = 0; i < vars.size(); ++i) h->field(i).setValue(vars[i].second);
  h->post();
  return h;
}

// rows lines: quantity i, price 12.5 + i, amount quantity * price
inline std::unique_ptr<DataSet> MakeDetail(int rows) {
  auto d = std::make_unique<DataSet>();
  for (const char* f : {"行号", "商品编号", "商品全名", "单位", "数量", "单价", "金额"})
    d->addFieldDef(QString::fromUtf8(f), FieldType::String, 100);
  d->createDataSet();
  for (int i = 1; i <= rows; ++i) {
    const double price = 12.5 + i;
    d->appendRecord({QString::number(i), QStringLiteral("SP%1").arg(i, 4, 10, QChar('0')),
                     QStringLiteral("不锈钢螺丝%1号").arg(i), QStringLiteral("盒"), QString::number(i),
                     QString::number(price, 'f', 2), QString::number(i * price, 'f', 2)});
  }
  return d;
}

// A print of a header and a detail under a template name in a program folder.
inline PrintJob JobOf(const DataSet* header, const DataSet* detail, const QString& name, const QString& dir) {
  PrintJob j;
  j.header = header;
  j.detail = detail;
  j.templateName = name;
  j.programDir = dir;
  return j;
}

// Runs a tool of poppler; its standard output.
inline QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace tovrin::print::test
