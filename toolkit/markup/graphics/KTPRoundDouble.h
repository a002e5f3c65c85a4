#pragma once
// Rounding of float sizes and bounds to pixels.
//
// Half away from zero: 2.5 gives 3, -2.5 gives -3. The result saturates to
// the int range (a bound read from hostile markup can be as large as a float
// goes), and NaN gives 0; nothing here is undefined for any input.

int KTPRoundDouble(double dValue);
