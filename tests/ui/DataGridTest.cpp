#include "data/DbRows.h"
#include "ui/DataGrid.h"
#include "ui/RowsModel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovra;

// A double-click chooses the row under the pointer, never the current row
// when the pointer is on the empty space below the rows.
TEST(DataGridChoice, DoubleClickOnlyOnARow)
{
    RowsModel model;
    model.setColumns({{QStringLiteral("NAME"), QStringLiteral("이름"), {}}});
    DbRows rows;
    rows.columns = {QStringLiteral("NAME")};
    rows.appendRow({QStringLiteral("가")});
    rows.appendRow({QStringLiteral("나")});
    model.setRows(rows);
    DataGrid grid;
    grid.setModel(&model);
    grid.resize(300, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentRowIndex(0);
    QSignalSpy chosen(&grid, &DataGrid::rowChosen);

    const QRect second = grid.visualRect(model.index(1, 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(second.left() + 5, second.bottom() + 60));
    EXPECT_EQ(chosen.count(), 0);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
}
