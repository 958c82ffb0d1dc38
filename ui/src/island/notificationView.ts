import type { NotificationInfo } from '../host'

export type AppIcon = 'qq' | 'dingtalk' | 'mail' | 'wechat' | 'logo'

export interface NotificationTexts {
  title: string
  appName: string
  body: string
  icon: AppIcon
}

export function appIconFor(appName: string): AppIcon {
  const name = appName.toLowerCase()
  if (name.includes('qq')) return 'qq'
  if (name.includes('钉钉') || name.includes('dingtalk')) return 'dingtalk'
  if (name.includes('mail') || name.includes('邮件')) return 'mail'
  if (name.includes('wechat') || name.includes('微信')) return 'wechat'
  return 'logo'
}

const text = (v: unknown) => (typeof v === 'string' ? v : '')

export function notificationTexts(n: NotificationInfo): NotificationTexts {
  const title = text(n.title)
  const appName = text(n.app_name)
  const body = text(n.body)
  return {
    title: title !== '' && title !== appName ? title : '新通知',
    appName,
    body: body !== '' ? body : title === appName ? '收到一条新通知' : title,
    icon: appIconFor(appName),
  }
}
