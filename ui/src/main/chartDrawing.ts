// When a chart is drawn. While the page is hidden (the panel spends the day in the tray) nothing
// is drawn: updates only mark the chart stale, and it is drawn whole once the page shows again.

export interface DrawTarget<O> {
  setOption(options: O, notMerge?: boolean): void
}

export function chartDrawing<O>(options: () => O, page: Pick<Document, 'hidden'>) {
  let stale = false
  return {
    /** Draws the whole chart from `options`, or leaves it stale while hidden. */
    draw(chart: DrawTarget<O> | null) {
      if (!chart) return
      stale = page.hidden
      if (!stale) chart.setOption(options(), true)
    },
    /** Merges part of the options into the drawn chart, or leaves it stale while hidden. */
    update(chart: DrawTarget<O> | null, partial: O) {
      if (!chart) return
      if (page.hidden) stale = true
      else chart.setOption(partial)
    },
    /** The page's visibility changed: a stale chart is drawn whole once it shows. */
    shown(chart: DrawTarget<O> | null) {
      if (stale && !page.hidden) this.draw(chart)
    },
  }
}
