# Writes the fixture catalogue into a C++ source as one raw string literal.
file(READ ${INPUT} content)
file(WRITE ${OUTPUT}
    "// Generated from fixtures/catalogue.json; edit that file instead.\n"
    "#include \"FixtureCatalogue.h\"\n\n"
    "const char* fakeprovider::FixtureCatalogue::sourceText()\n{\n"
    "    return R\"corvanefixture(${content})corvanefixture\";\n}\n")
