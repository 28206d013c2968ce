#pragma once
// A picture control. Its Canvas draws into an off-screen bitmap of the
// control's size, made white on the first use of Canvas and kept; the
// control shows that bitmap, or a picture loaded from the program's
// resources, unscaled from its top-left corner.

#include <memory>
#include <span>
#include <string_view>

#include "platform/components/control.h"

class TBitmap;
class TCanvas;

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TCanvas* Canvas();
    // The bitmap being shown, made (white, of the control's size) if there
    // is none.
    TBitmap* Bitmap();
    // Shows a picture resource: an image file (PNG, BMP) or an icon, whose
    // largest true-colour image is shown. Throws EReadError naming the
    // resource when it is missing or not an image; its pixels are decoded
    // when the control is first painted.
    void LoadPicture(std::string_view Type, std::string_view Name);
    bool HasPicture() const;

    static const TComponentClass& StaticClass();

    struct TPictureView; // image.cpp

private:
    std::unique_ptr<TBitmap> bitmap;
    TPictureView* view; // the control's widget, deleted with it
};
