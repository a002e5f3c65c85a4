#pragma once
// CKTPTabColorSetOffice2007Access (colour id 128): Office 2007's colours
// with black captions and the resource theme's "AccessBorder" and
// "AccessHeader" colours.

#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2007.h"

class CKTPTabColorSetOffice2007Access : public CKTPTabColorSetOffice2007 {
 public:
  void RefreshColors() override;
};
