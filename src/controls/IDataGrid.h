#pragma once
// What the flat-style painter asks of a data grid (a QTableView over a data set): the data set, the
// field under each column and how the grid shows its titles and rows. A QTableView subclass that
// implements this interface is painted as a data grid; any other QTableView as a string grid.

#include <QString>
#include <Qt>

namespace db {
class DataSet;
}

class IDataGrid {
public:
    virtual ~IDataGrid() = default;
    // The data set behind the grid's data source; null without a source or a data set.
    virtual const db::DataSet* GridDataSet() const = 0;
    // The field name of a data column (0 = the first column after the row indicator).
    virtual QString ColumnFieldName(int column) const = 0;
    virtual Qt::Alignment TitleAlignment(int column) const = 0;
    // Whole-row selection.
    virtual bool RowSelect() const = 0;
};
