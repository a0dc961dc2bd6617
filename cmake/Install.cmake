# Installation with the GNU install directories, and the Debian package built
# from it by CPack (`make package`, or `cmake --build build --target package`).
#
#   bin/                          valorin, valorin-analyze (their own rules)
#   share/applications/           valorin.desktop: Exec=valorin %f, the assay type
#   share/mime/packages/          valorin.xml: application/x-valorin-assay, *.vld
#   share/icons/hicolor/          the icon: scalable SVG, 48 and 256 px PNG; the
#                                 same SVG for the assay type
#   share/man/man1/               valorin.1.gz, valorin-analyze.1.gz
#   share/doc/valorin/            copyright (Debian's machine-readable format),
#                                 changelog.gz, README.md, examples/*.vld
include(GNUInstallDirs)

set(VALORIN_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/valorin)
set(VALORIN_MAINTAINER "The Valorin developers <valorin@example.org>"
    CACHE STRING "Maintainer of the Debian package (Name <address>)")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Manual pages and the changelog go compressed, without a time stamp.
set(dist_gz "")
foreach(f valorin.1 valorin-analyze.1 changelog)
  set(out ${PROJECT_BINARY_DIR}/dist/${f}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/dist/${f} > ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/${f}
    VERBATIM)
  list(APPEND dist_gz ${out})
endforeach()
add_custom_target(valorin_dist ALL DEPENDS ${dist_gz})

set(icons ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
if(VALORIN_GUI)
  install(FILES dist/valorin.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES dist/valorin-mime.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages RENAME valorin.xml)
  install(FILES resources/valorin.svg DESTINATION ${icons}/scalable/apps)
  install(FILES resources/valorin.svg DESTINATION ${icons}/scalable/mimetypes RENAME application-x-valorin-assay.svg)
  install(FILES resources/icons/valorin-48.png DESTINATION ${icons}/48x48/apps RENAME valorin.png)
  install(FILES resources/icons/valorin-256.png DESTINATION ${icons}/256x256/apps RENAME valorin.png)
  install(FILES ${PROJECT_BINARY_DIR}/dist/valorin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET valorin-analyze)
  install(FILES ${PROJECT_BINARY_DIR}/dist/valorin-analyze.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES dist/copyright README.md DESTINATION ${VALORIN_DOCDIR})
install(FILES ${PROJECT_BINARY_DIR}/dist/changelog.gz DESTINATION ${VALORIN_DOCDIR})
file(GLOB example_assays CONFIGURE_DEPENDS examples/*.vld)
install(FILES ${example_assays} DESTINATION ${VALORIN_DOCDIR}/examples)

if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME valorin)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "The Valorin developers")
  set(CPACK_PACKAGE_CONTACT ${VALORIN_MAINTAINER})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VALORIN_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries' packages come from dpkg-shlibdeps; Qt's platform plugins
  # and the SVG icon engine (the window icon) are packages that no linked
  # library names.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"statistical analysis of parallel-line biological assays
Valorin computes parallel-line bioassays with the formulas of the European
Pharmacopoeia for balanced assays: completely randomised, randomised-block
and Latin-square designs, with an optional angular or logarithmic
transformation of the responses. It gives the analysis of variance, the
validity tests (regression, non-parallelism, non-linearity) and every
sample's potency with Fieller confidence limits.

Responses are typed or pasted from a spreadsheet into a grid and kept in
assay files (*.vld), which open from the file manager. The package also
holds valorin-analyze, which analyses stored assays from the command line as
text or JSON.")
  include(CPack)
endif()
