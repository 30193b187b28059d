// The animation-setting and zoom-setting tools turn the picture they are used
// on into an animation picture or a zoom picture: a dialog for the speed, a
// new object with the picture's fields in the picture's place in the page's
// drawing order, and one undo step.
#pragma once

#include "platform/win_types.h"

class IEditHost;
class CPageObject;

// A disc picture becomes an animation picture without frames. The new
// object, or `picture` itself when the dialog is cancelled or it is no disc
// picture of the page.
CPageObject* ConvertToAnimation(IEditHost& view, CPageObject* picture);

// A disc picture becomes a zoom picture, a bitmap picture a zoom bitmap
// picture; as ConvertToAnimation otherwise.
CPageObject* ConvertToZoom(IEditHost& view, CPageObject* picture);

// The zoom rectangle of a picture at `normal`: three times its size about the
// same centre, made smaller with its proportions where it would exceed `most`.
RECT ZoomTargetFor(const RECT& normal, const SIZE& most);
