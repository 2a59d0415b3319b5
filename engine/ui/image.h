#pragma once

#include "engine/core/object/enum_names.h"
#include "engine/ui/visual.h"

namespace engine {

/// Shapes an image can draw without any picture file.
enum class ImageShape {
  Rectangle,
  RoundedRectangle,
  Circle,
  Coin,
  Gem,
  Metal,
  Star,
  Lock,
  Arrow,
  ArrowDown
};
SCRAPLINE_ENUM(ImageShape, "Rectangle", "RoundedRectangle", "Circle", "Coin", "Gem", "Metal",
               "Star", "Lock", "Arrow", "ArrowDown")

/// How `fillAmount` cuts the image: not at all, from the left, from the bottom, or as a
/// clockwise sweep from the top (cooldown overlays).
enum class FillMethod { None, Horizontal, Vertical, Radial };
SCRAPLINE_ENUM(FillMethod, "None", "Horizontal", "Vertical", "Radial")

class Image : public Visual {
  SCRAPLINE_COMPONENT(Image)

 public:
  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 16.0f;  ///< canvas units, RoundedRectangle
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  ///< 0..1
  /// Horizontal: fill from the right; Vertical: from the top; Radial: anticlockwise.
  bool fillReversed = false;

  void DeclareFields(FieldList& f) override;

  float FillAmount() const { return fillAmount; }
  /// Clamped to 0..1 (a NaN reads as 0).
  void SetFillAmount(float amount);
  void SetShape(ImageShape s) { shape = s; }
  /// Draws what `picture` draws: its shape, corner radius and colour. Pictures are images
  /// kept in the scene (often under a hidden object) for code to show elsewhere.
  void ShowPicture(const Image& picture) {
    shape = picture.shape;
    cornerRadius = picture.cornerRadius;
    color = picture.color;
  }
};

}  // namespace engine
