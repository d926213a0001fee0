/*
 * Makes a new AppDatabase at each open(), from the stored path, or from AppDatabase's own default
 * when that path is empty.
 */
#include "CatalogueDatabases.h"

#include "AppDatabase.h"

CatalogueDatabases::CatalogueDatabases(QString filePath)
    : m_filePath(std::move(filePath))
{
}

std::shared_ptr<AppDatabase> CatalogueDatabases::open() const
{
    return m_filePath.isEmpty() ? std::make_shared<AppDatabase>() : std::make_shared<AppDatabase>(m_filePath);
}

QString CatalogueDatabases::filePath() const
{
    return m_filePath.isEmpty() ? AppDatabase::defaultFilePath() : m_filePath;
}
