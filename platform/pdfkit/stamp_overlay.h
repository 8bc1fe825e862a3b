// Draws a text stamp once, on a one-page PDF of its own, with our PDF writer: the bold font embedded as a
// subset, the text turned by its angle, painted in its rendering mode. QtGui only; needs a QGuiApplication.
#pragma once

#include "platform/pdfkit/text_stamp.h"

namespace qv::pdfkit {

StampOverlay drawStampOverlay(const TextStamp& stamp);

} // namespace qv::pdfkit
