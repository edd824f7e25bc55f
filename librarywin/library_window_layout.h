#pragma once
// The Library window's table columns as the settings keep them: for each column in the model's
// order, its place among the columns and its width, "0:190,1:110,2:110". A short text, so it
// stays within what a setting may hold.

#include <QString>

class QHeaderView;

QString ColumnsText(const QHeaderView& header);
// Puts the columns back as text has them. A text that does not fit the table (another number of
// columns, places that are not each used once, a width out of range) is left unused, and the
// columns stay as they are.
void RestoreColumns(QHeaderView& header, const QString& text);
