#pragma once
// The windows' accessibility, for the components (in the toolkit's types).

#include <vector>

class QWidget;

// The order in which a screen reader meets the controls in a window's
// client area (the classic tab order, static texts included), where it
// differs from the order they were made in. Controls left out follow, in
// the order they were made.
void SetReadingOrder(QWidget& Client, const std::vector<QWidget*>& Controls);
