#pragma once

#include <QTableView>

class Recordset;
class RecordListModel;

// The list grid of a maintenance window: read-only, fed lazily by a
// RecordListModel, so that a table of any size opens and scrolls at once.
class RecordGrid : public QTableView {
    Q_OBJECT
public:
    explicit RecordGrid(QWidget *parent = nullptr);

    RecordListModel *listModel() const { return model_; }
    // Shows the recordset's stored rows as they are now, keeping the place
    // the operator scrolled to, and reads the rows in view. Throws DbError.
    void refresh(const Recordset &recordset);

private:
    RecordListModel *model_;
};
