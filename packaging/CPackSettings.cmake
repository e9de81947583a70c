# The Debian package (cpack -G DEB in the build folder): the two programs and their desktop
# files under /usr, its Depends worked out by dpkg-shlibdeps from the libraries they link.
set(CPACK_PACKAGE_NAME kelpwise)
set(CPACK_PACKAGE_VENDOR "Kelpwise developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kelpwise developers <kelpwise@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grade the microbiological water quality of bathing sites")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelpwise grades freshwater and marine bathing sites from their sample counts and a\n\
sanitary inspection: it imports the samples, works out the microbial assessment category,\n\
walks through the hazard checklist and writes the combined grade as a PDF report.\n\
kelpwise-grade grades many data files in one run from the command line.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelpwise developers <kelpwise@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kelpwise.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_GENERATOR DEB)
include(CPack)
