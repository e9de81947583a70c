# The Debian package (cpack -G DEB in the build folder): the two programs and their desktop
# files under /usr, its Depends worked out by dpkg-shlibdeps from the libraries they link.
# Its Maintainer is whoever builds it for others (-DKELPWISE_PACKAGE_MAINTAINER="Name
# <address>"); by default the one who signed the newest entry of packaging/changelog.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog kelpwise_changelog_signature
    REGEX "^ -- .+>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.+>)  .*" "\\1" kelpwise_changelog_maintainer
    "${kelpwise_changelog_signature}")
set(KELPWISE_PACKAGE_MAINTAINER "" CACHE STRING
    "The Maintainer of the Debian package, as Name <address> (empty: the changelog's signer)")
set(kelpwise_maintainer "${KELPWISE_PACKAGE_MAINTAINER}")
if(kelpwise_maintainer STREQUAL "")
    set(kelpwise_maintainer "${kelpwise_changelog_maintainer}")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog kelpwise_changelog_head LIMIT_COUNT 1)
if(NOT kelpwise_changelog_head MATCHES "^kelpwise \\(${PROJECT_VERSION}\\) ")
    message(WARNING "packaging/changelog has no entry for version ${PROJECT_VERSION} at the top")
endif()

set(CPACK_PACKAGE_NAME kelpwise)
set(CPACK_PACKAGE_VENDOR "Kelpwise developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${kelpwise_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grade the microbiological water quality of bathing sites")
# Debian shows the description as it is: lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Kelpwise grades freshwater and marine bathing sites from their sample\n\
counts and a sanitary inspection: it imports the samples, works out the\n\
microbial assessment category, walks through the hazard checklist and\n\
writes the combined grade as a PDF report. kelpwise-grade grades many data\n\
files in one run from the command line.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories as Debian has them, whatever the umask of whoever builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${kelpwise_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Run by cpack itself: the time stamps inside the package come from SOURCE_DATE_EPOCH, which
# it sets from the newest commit when the caller has not.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackProject.cmake)
set(CPACK_KELPWISE_SOURCE_DIR ${PROJECT_SOURCE_DIR})

set(CPACK_GENERATOR DEB)
include(CPack)
