#pragma once
// Form descriptions: the text that makes a form's components and sets their
// properties, one per form class, embedded as the resource "FORM"/<class>.
//
//   // comments run to the end of the line
//   object Form1: TForm1
//     Caption = "Ovrin Tarvek Presents Quadrel 4"   // \" and \\ escape
//     ClientWidth = 750                               // decimal, -96, 0x00E1E1
//     BorderStyle = bsSingle                          // identifiers: enums, true,
//     OnCreate = FormCreate                           //   components, handlers
//     BorderIcons = [biSystemMenu, biMinimize]        // sets
//     Font.Height = -96                               // dotted property names
//     object Image1: TImage                           // nested components
//       Picture = resource BITMAP BANNER              // an embedded resource
//     end
//   end
//
// Reading follows the classic order: components are created and their
// properties set in the order of the text; a property that names a component
// is set aside and assigned after the whole text has been read; then Loaded
// runs on the root and every component, in creation order. The caller runs
// OnCreate after that. Any name that does not resolve (class, property,
// field, handler, component) or a handler of the wrong signature is an
// EReadError that names the form, the component and the name.

#include <stdexcept>
#include <string_view>

#include "platform/component_class.h"

class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads Text into Root, an object of the class that RootClass describes.
void ReadComponent(TComponent& Root, const TPublished& RootClass, std::string_view Text);
// Reads the description embedded for RootClass's class name.
void ReadComponentResource(TComponent& Root, const TPublished& RootClass);
