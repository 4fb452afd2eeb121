#pragma once

class QComboBox;

/// Gives a drop-down the width its longest choice needs to read whole, its
/// arrow and padding measured from the style in force (the application's
/// style sheet pads a drop-down more than Qt's own size hint allows for, so
/// the hint alone cuts "Pending & Confirmed"). Call it again after the
/// choices change.
void fitComboToLongestItem(QComboBox *combo);
