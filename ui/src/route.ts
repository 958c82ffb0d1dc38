/** Both windows load one document; the island's path ends with "/widget". */
export const isWidgetPath = (pathname: string) => /\/widget\/?$/.test(pathname)
