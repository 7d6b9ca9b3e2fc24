// The 3D library's whole interface for the engine. Include this instead of <irrlicht.h> or any of
// the library's headers that reach its XML reader: that header declares constructors in a form
// C++20 no longer accepts. The engine reads no XML through the library, so the reader template is
// only declared, for the interfaces that name it.
#pragma once

#ifndef __IRR_XML_H_INCLUDED__
#define __IRR_XML_H_INCLUDED__
namespace irr::io {
template <class CharType, class SuperClass>
class IIrrXMLReader;
}  // namespace irr::io
#endif

#include <irrlicht.h>
